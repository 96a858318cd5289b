// Still pictures through FreeImage: any format it recognises by content, converted to RGBA with the
// top row first (FreeImage keeps the bottom row first and, on this platform, the bytes as BGRA).
// The file is read through FreeImage's handle interface from a descriptor that was checked to be a
// regular file, so the header can be read (and a huge picture refused) before the pixels are.
#include "platform/ofImage.h"

#include <FreeImage.h>
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <tuple>

#include "platform/ofFileUtils.h"
#include "platform/ofLog.h"

namespace {
struct BitmapDeleter {
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

unsigned DLL_CALLCONV readFile(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    return unsigned(std::fread(buffer, size, count, static_cast<std::FILE*>(handle)));
}
unsigned DLL_CALLCONV writeFile(void*, unsigned, unsigned, fi_handle) { return 0; }
int DLL_CALLCONV seekFile(fi_handle handle, long offset, int origin) {
    return std::fseek(static_cast<std::FILE*>(handle), offset, origin);
}
long DLL_CALLCONV tellFile(fi_handle handle) { return std::ftell(static_cast<std::FILE*>(handle)); }

FreeImageIO fileIo() {
    FreeImageIO io{};
    io.read_proc = &readFile;
    io.write_proc = &writeFile;
    io.seek_proc = &seekFile;
    io.tell_proc = &tellFile;
    return io;
}

// The identity of a file's content as far as the system tells it: a file changed in place or
// replaced has another one.
struct FileIdentity {
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedNanoseconds = 0;
    bool operator<(const FileIdentity& other) const {
        return std::tie(path, device, inode, size, modifiedNanoseconds) <
               std::tie(other.path, other.device, other.inode, other.size, other.modifiedNanoseconds);
    }
};

// Decoded pictures that some image still shows, by file.
std::map<FileIdentity, std::weak_ptr<const ofImage::Picture>>& decodedPictures() {
    static std::map<FileIdentity, std::weak_ptr<const ofImage::Picture>> pictures;
    return pictures;
}

int& lastMaxSide() {
    static int side = 16384;
    return side;
}

// The most pixels a picture may have: a picture is always fitted into the processing frame, and
// this is far more than any frame shows, while a small file can claim any size (a 32 KB 1-bit
// png of 16384 x 16384 pixels would take gigabytes once decoded).
constexpr unsigned long long kMaxPixels = 64ull << 20;

void reportLoadFailure(const std::string& path, const std::string& why) {
    ofLogError("ofImage") << "load(): couldn't load image from \"" << ofPrintable(path) << "\": " << why;
}

// Why a picture of this size is refused (printed), or true when it is taken.
bool sizeTaken(const std::string& path, unsigned width, unsigned height) {
    const unsigned side = unsigned(ofImage::maxSide());
    if (width > side || height > side) {
        ofLogError("ofImage") << "load(): \"" << ofPrintable(path) << "\" is " << width << " x " << height
                              << " pixels, larger than the largest texture (" << side << " x " << side << ")";
        return false;
    }
    if ((unsigned long long)width * height > kMaxPixels) {
        ofLogError("ofImage") << "load(): \"" << ofPrintable(path) << "\" is " << width << " x " << height
                              << " pixels, more than the " << (kMaxPixels >> 20) << " megapixels (" << kMaxPixels
                              << " pixels) a picture may have";
        return false;
    }
    return true;
}

// Why pixels of the bitmap's kind are not taken (empty when they are): only pictures of up to
// 8 bits a channel are converted to RGBA.
std::string kindRefusal(FIBITMAP* bitmap) {
    switch (FreeImage_GetImageType(bitmap)) {
        case FIT_BITMAP:
            return "";
        case FIT_UINT16:
            return "it has 16-bit grey pixels; only pictures of up to 8 bits a channel are taken";
        case FIT_RGB16:
            return "it has 16-bit RGB pixels; only pictures of up to 8 bits a channel are taken";
        case FIT_RGBA16:
            return "it has 16-bit RGBA pixels; only pictures of up to 8 bits a channel are taken";
        default:
            return "its pixels are not of 8 bits a channel; only such pictures are taken";
    }
}

// Whether a bitmap (or its header) is of a size and kind taken; the refusal is printed.
bool bitmapTaken(const std::string& path, FIBITMAP* bitmap) {
    if (!sizeTaken(path, FreeImage_GetWidth(bitmap), FreeImage_GetHeight(bitmap))) return false;
    const std::string refusal = kindRefusal(bitmap);
    if (!refusal.empty()) reportLoadFailure(path, refusal);
    return refusal.empty();
}

// Converts a decoded bitmap (of a kind taken) to RGBA, top row first, straight into the picture.
std::shared_ptr<ofImage::Picture> toPicture(Bitmap bitmap) {
    if (!FreeImage_HasPixels(bitmap.get())) return nullptr;
    if (FreeImage_GetBPP(bitmap.get()) != 32) {
        bitmap.reset(FreeImage_ConvertTo32Bits(bitmap.get()));
        if (!bitmap) return nullptr;
    }
    auto picture = std::make_shared<ofImage::Picture>();
    picture->width = int(FreeImage_GetWidth(bitmap.get()));
    picture->height = int(FreeImage_GetHeight(bitmap.get()));
    const int width = picture->width, height = picture->height;
    picture->rgba.resize(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        // FreeImage's scan line 0 is the bottom row.
        const BYTE* source = FreeImage_GetScanLine(bitmap.get(), height - 1 - y);
        uint8_t* target = &picture->rgba[std::size_t(y) * width * 4];
        for (int x = 0; x < width; ++x, source += 4, target += 4) {
            target[0] = source[FI_RGBA_RED];
            target[1] = source[FI_RGBA_GREEN];
            target[2] = source[FI_RGBA_BLUE];
            target[3] = source[FI_RGBA_ALPHA];
        }
    }
    return picture;
}
}  // namespace

int ofImage::maxSide() {
    if (glfwGetCurrentContext() != nullptr) {
        GLint texture = 0, rectangle = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
        glGetIntegerv(GL_MAX_RECTANGLE_TEXTURE_SIZE, &rectangle);
        const int side = std::min(texture, rectangle);
        if (side > 0) lastMaxSide() = side;
    }
    return lastMaxSide();
}

bool ofImage::load(const std::string& path) {
    clear();
    std::uint64_t size = 0;
    std::string reason;
    const int fd = ofOpenRegularFile(path, size, reason);
    if (fd < 0) {
        reportLoadFailure(path, reason);
        return false;
    }
    struct stat info {};
    ::fstat(fd, &info);
    File file(fdopen(fd, "rb"));
    if (!file) {
        reportLoadFailure(path, std::strerror(errno));
        ::close(fd);
        return false;
    }

    FileIdentity identity{ofToDataPath(path), info.st_dev, info.st_ino, info.st_size,
                          (long long)info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec};
    auto& pictures = decodedPictures();
    for (auto entry = pictures.begin(); entry != pictures.end();)
        entry = entry->second.expired() ? pictures.erase(entry) : std::next(entry);
    auto known = pictures.find(identity);
    if (known != pictures.end()) {
        picture_ = known->second.lock();
        path_ = path;
        stale_ = true;
        upload();
        return true;
    }

    FreeImageIO io = fileIo();
    fi_handle handle = file.get();
    FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromHandle(&io, handle, 0);
    std::fseek(file.get(), 0, SEEK_SET);
    if (format == FIF_UNKNOWN) format = FreeImage_GetFIFFromFilename(path.c_str());
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format)) {
        reportLoadFailure(path, "it is not a picture in a format that can be read");
        return false;
    }
    // The header alone first: a small file can hold a picture far larger than any texture, or
    // than memory.
    if (FreeImage_FIFSupportsNoPixels(format)) {
        Bitmap header(FreeImage_LoadFromHandle(format, &io, handle, FIF_LOAD_NOPIXELS));
        std::fseek(file.get(), 0, SEEK_SET);
        if (!header) {
            reportLoadFailure(path, "its header could not be read as a picture");
            return false;
        }
        if (!bitmapTaken(path, header.get())) return false;
    }
    const int flags = format == FIF_JPEG ? JPEG_ACCURATE : 0;
    Bitmap bitmap(FreeImage_LoadFromHandle(format, &io, handle, flags));
    if (!bitmap) {
        reportLoadFailure(path, "its pixels could not be decoded");
        return false;
    }
    if (!bitmapTaken(path, bitmap.get())) return false;
    std::shared_ptr<Picture> picture = toPicture(std::move(bitmap));
    if (!picture) {
        reportLoadFailure(path, "its pixels could not be converted to RGBA");
        return false;
    }
    pictures[identity] = picture;
    picture_ = std::move(picture);
    path_ = path;
    stale_ = true;
    upload();
    return true;
}

void ofImage::clear() {
    picture_.reset();
    path_.clear();
    stale_ = false;
    if (texture_.isAllocated() && glfwGetCurrentContext() != nullptr) texture_.clear();
}

const std::vector<uint8_t>& ofImage::getPixels() const {
    static const std::vector<uint8_t> none;
    return picture_ ? picture_->rgba : none;
}

void ofImage::upload() {
    if (!stale_ || !picture_ || glfwGetCurrentContext() == nullptr) return;
    stale_ = false;
    texture_.loadData(picture_->rgba.data(), picture_->width, picture_->height);
    if (!texture_.isAllocated()) {
        ofLogError("ofImage") << "couldn't allocate a " << picture_->width << " x " << picture_->height
                              << " texture for \"" << ofPrintable(path_) << "\"";
    }
}

ofTexture& ofImage::getTexture() {
    upload();
    return texture_;
}
