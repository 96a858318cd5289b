// A media input of the output window: one movie (played in a loop with its sound) or one still
// image from the data folder's media folders, with its fit into the processing frame.
//
// ofApp holds two (media1, media2), offered as the sources "media player 1" and "media player 2".
// The control window picks the file by index into its own list, built by the same listing.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ofImage.h"
#include "platform/ofTexture.h"
#include "platform/ofVideoPlayer.h"

struct MediaInput {
    ofVideoPlayer player;                   // plays the movie when the medium is a movie
    ofImage image;                          // holds the picture when the medium is an image
    uint8_t mediaType = 0;                  // 0 image, 1 movie
    std::vector<std::string> files;         // movies, then jpg images, then png images
    int32_t index = 0;                      // entry of files that the next load takes
    float volume = 0.0f;                    // movie volume 0..1 as applied this frame
    float speed = 1.0f;                     // movie playback speed
    float scaler = 1.0f;                    // input pixels per processing pixel
    std::array<float, 2> crib{0.0f, 0.0f};  // crop offsets in processing pixels

    // The player starts at this input's volume (0), so not even the first sound of a movie that
    // a load prerolls is heard at another level.
    MediaInput() { player.setVolume(volume); }

    // Refills files from "movies/" (mp4), then "images/" (jpg, then png); the loaded medium stays.
    void scanFolders();
    // Prints every entry as "files[i] = path".
    void printFiles() const;
    // Loads files[index] by its extension, spelt exactly: jpg, JPG, jpeg, png and PNG as an image,
    // mp4 and MP4 as a movie (looping, playing, at volume 0); anything else (photo.Jpg, clip.Mp4
    // included) only prints its extension line and loads nothing.
    void loadSelected();
    // The output frame's step for this input: takes the control window's volume (0 while muted;
    // the control window keeps its own value for when it is unmuted) and, for a movie, hands the
    // player the volume and speed and takes its newest frame.
    void update(float controlVolume, bool muted);

    // The loaded medium's size in whole pixels (0 x 0 when nothing is loaded) and its picture.
    int getWidth() const;
    int getHeight() const;
    ofTexture& getTexture();
};
