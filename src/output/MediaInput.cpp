// Media inputs: folder scan, loading by extension, per-frame movie update.
#include "output/MediaInput.h"

#include <iostream>

#include "model/DeviceLists.h"
#include "platform/ofFileUtils.h"
#include "platform/ofLog.h"

void MediaInput::scanFolders() { files = listMediaFiles(); }

void MediaInput::printFiles() const {
    for (std::size_t i = 0; i < files.size(); ++i)
        std::cout << "files[" << i << "] = " << ofPrintable(files[i]) << std::endl;
}

void MediaInput::loadSelected() {
    if (files.empty()) return;
    // A folder may have lost files since the control window's list was made: an index past the
    // end of this input's list loads nothing.
    if (index < 0 || std::size_t(index) >= files.size()) {
        std::cout << "media index " << index << " is not in the list of " << files.size() << " files" << std::endl;
        return;
    }
    const std::string& path = files[std::size_t(index)];
    const std::string extension = ofFile(path).getExtension();
    std::cout << ofPrintable(path) << " has extenstion " << ofPrintable(extension) << std::endl;
    // The listing ignores case, the load does not: only these spellings load, so a listed
    // photo.Jpg or clip.Mp4 prints its extension line and loads nothing.
    if (extension == "jpg" || extension == "JPG" || extension == "jpeg" || extension == "png" || extension == "PNG") {
        std::cout << "its a jpg or a png" << std::endl;
        mediaType = 0;
        image.clear();
        image.load(path);
        std::cout << "we set up the image " << ofPrintable(path) << std::endl;
    } else if (extension == "mp4" || extension == "MP4") {
        std::cout << "its an mpfour" << std::endl;
        mediaType = 1;
        player.close();
        player.load(path);
        player.setLoopState(OF_LOOP_NORMAL);
        player.play();
        player.setVolume(0.0f);
        std::cout << "we set up the video " << ofPrintable(path) << std::endl;
    }
}

void MediaInput::update(float controlVolume, bool muted) {
    volume = muted ? 0.0f : controlVolume;
    if (mediaType != 1) return;
    player.setVolume(volume);
    player.setSpeed(speed);
    player.update();
}

int MediaInput::getWidth() const { return mediaType == 1 ? int(player.getWidth()) : int(image.getWidth()); }
int MediaInput::getHeight() const { return mediaType == 1 ? int(player.getHeight()) : int(image.getHeight()); }
ofTexture& MediaInput::getTexture() { return mediaType == 1 ? player.getTexture() : image.getTexture(); }
