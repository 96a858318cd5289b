// Still pictures through FreeImage: any format it recognises by content, converted to RGBA with the
// top row first (FreeImage keeps the bottom row first and, on this platform, the bytes as BGRA).
#include "platform/ofImage.h"

#include <FreeImage.h>

#include <memory>

#include "platform/ofFileUtils.h"
#include "platform/ofLog.h"

namespace {
struct BitmapDeleter {
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

Bitmap decode(const std::string& fullPath) {
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(fullPath.c_str(), 0);
    if (format == FIF_UNKNOWN) format = FreeImage_GetFIFFromFilename(fullPath.c_str());
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format)) return nullptr;
    int flags = format == FIF_JPEG ? JPEG_ACCURATE : 0;
    return Bitmap(FreeImage_Load(format, fullPath.c_str(), flags));
}
}  // namespace

bool ofImage::load(const std::string& path) {
    clear();
    const std::string fullPath = ofToDataPath(path);
    Bitmap bitmap = decode(fullPath);
    if (bitmap && FreeImage_GetImageType(bitmap.get()) == FIT_BITMAP && FreeImage_HasPixels(bitmap.get())) {
        bitmap.reset(FreeImage_ConvertTo32Bits(bitmap.get()));
    } else {
        bitmap.reset();
    }
    if (!bitmap) {
        ofLogError("ofImage") << "load(): couldn't load image from \"" << path << "\"";
        return false;
    }

    const int width = int(FreeImage_GetWidth(bitmap.get()));
    const int height = int(FreeImage_GetHeight(bitmap.get()));
    std::vector<uint8_t> rgba(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        // FreeImage's scan line 0 is the bottom row.
        const BYTE* source = FreeImage_GetScanLine(bitmap.get(), height - 1 - y);
        uint8_t* target = &rgba[std::size_t(y) * width * 4];
        for (int x = 0; x < width; ++x, source += 4, target += 4) {
            target[0] = source[FI_RGBA_RED];
            target[1] = source[FI_RGBA_GREEN];
            target[2] = source[FI_RGBA_BLUE];
            target[3] = source[FI_RGBA_ALPHA];
        }
    }
    frame_.assign(rgba.data(), width, height, width * 4);
    frame_.upload();
    return true;
}

void ofImage::clear() { frame_.clear(); }
