// Media inputs: folder scan, loading by extension, per-frame movie update.
#include "output/MediaInput.h"

#include <algorithm>
#include <cctype>
#include <iostream>

#include "model/DeviceLists.h"
#include "platform/ofFileUtils.h"
#include "platform/ofLog.h"

namespace {
std::string lowerCased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}
}  // namespace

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
    // The listing matches extensions without regard to case, so the load does too: what is
    // listed (Demo.Mp4, photo.Png) is loaded.
    const std::string kind = lowerCased(extension);
    if (kind == "jpg" || kind == "jpeg" || kind == "png") {
        std::cout << "its a jpg or a png" << std::endl;
        mediaType = 0;
        image.clear();
        image.load(path);
        std::cout << "we set up the image " << ofPrintable(path) << std::endl;
    } else if (kind == "mp4") {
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
