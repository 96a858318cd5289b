// The video device list, the media file list and the folder listing behind it.
#include "model/DeviceLists.h"

#include <iostream>

#include "platform/ofFileUtils.h"
#include "platform/ofLog.h"
#include "platform/ofVideoGrabber.h"

// Builds the file and device lists from the folders and the capture layer. listMediaFiles joins
// three listDirectory results into one list, so a file's index depends on how many files the
// earlier parts hold. Nothing is cached: each call reads the folders or devices again.
std::vector<std::string> listDirectory(const std::string& directory, const std::string& extension) {
    std::cout << "looking in directory " << directory << std::endl;
    ofDirectory folder(directory);
    folder.allowExt(extension);
    folder.listDir();
    folder.sort();
    std::cout << "size of directory is " << folder.size() << std::endl;
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < folder.size(); ++i) {
        // No separator is added, so the directory text must end in a slash: "movies/" and "a.mp4"
        // give "movies/a.mp4".
        paths.push_back(directory + folder.getName(i));
        std::cout << "added " << ofPrintable(paths.back()) << "into vector as " << ofPrintable(paths.back())
                  << std::endl;
    }
    return paths;
}

std::vector<std::string> listVideoDevices() {
    ofVideoGrabber grabber;
    std::vector<std::string> names;
    for (const ofVideoDevice& device : grabber.listDevices()) names.push_back(device.deviceName);
    return names;
}

std::vector<std::string> listMediaFiles() {
    std::vector<std::string> files;
    for (const auto& [directory, extension] :
         {std::pair<const char*, const char*>{"movies/", "mp4"}, {"images/", "jpg"}, {"images/", "png"}}) {
        std::vector<std::string> part = listDirectory(directory, extension);
        // Appending keeps the parts apart: with two mp4 files, the first jpg gets index 2.
        files.insert(files.end(), part.begin(), part.end());
    }
    return files;
}
