// The lists the control window offers: video capture devices and media files, and the folder
// listing both the control window and the output window's media inputs build their file lists with.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

// The paths (the directory text followed by the file name) of the folder's files whose extension
// matches `extension` whatever its case, in natural order. Prints the folder, the count and every
// added path. A missing folder gives an empty list.
std::vector<std::string> listDirectory(const std::string& directory, const std::string& extension);

// The names of the video capture devices in the capture layer's order; the position of a name is
// the device index a camera is opened with. Opens no device.
std::vector<std::string> listVideoDevices();

// movies/*.mp4, then images/*.jpg, then images/*.png, each part sorted as listDirectory sorts.
std::vector<std::string> listMediaFiles();

// The entry of a media list of `fileCount` files that media player 2 starts with: the second one
// when there are two or more, so that the two players start with different files; else the first.
inline int firstMedia2Index(std::size_t fileCount) { return fileCount > 1 ? 1 : 0; }
