// Still pictures through FreeImage: any format it recognises by content, of any kind of pixels it
// converts, turned into RGBA of 8 bits a channel with the top row first (FreeImage keeps the bottom
// row first and, on this platform, the bytes as BGRA).
// The file is read through FreeImage's handle interface from a descriptor that was checked to be a
// regular file, so the header can be read (and a huge picture refused) before the pixels are: by
// FreeImage where it can read a format's header alone, by the few bytes that hold the size for the
// other formats that have them, and a format whose size shows only once its pixels are decoded is
// refused.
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

// Whether a bitmap (or its header) is of a size taken; the refusal is printed.
bool bitmapTaken(const std::string& path, FIBITMAP* bitmap) {
    return sizeTaken(path, FreeImage_GetWidth(bitmap), FreeImage_GetHeight(bitmap));
}

// ---- sizes from the header's own bytes, for the formats whose header FreeImage cannot read alone --

unsigned littleEndian16(const unsigned char* bytes) { return bytes[0] | unsigned(bytes[1]) << 8; }
unsigned bigEndian16(const unsigned char* bytes) { return unsigned(bytes[0]) << 8 | bytes[1]; }
unsigned littleEndian32(const unsigned char* bytes) { return littleEndian16(bytes) | littleEndian16(bytes + 2) << 16; }

bool readBytes(std::FILE* file, unsigned char* bytes, std::size_t count) {
    return std::fread(bytes, 1, count, file) == count;
}

// A GIF: the logical screen's size (bytes 6 to 9), or the first image's when that is larger (the
// decoder makes a bitmap of the image's own size); past the global colour table and any extensions.
bool gifSize(std::FILE* file, unsigned& width, unsigned& height) {
    unsigned char screen[13];
    if (!readBytes(file, screen, sizeof screen)) return false;
    width = littleEndian16(screen + 6);
    height = littleEndian16(screen + 8);
    if (screen[10] & 0x80) std::fseek(file, 3L << ((screen[10] & 7) + 1), SEEK_CUR);
    for (int introducer; (introducer = std::fgetc(file)) == 0x21;) {
        std::fgetc(file);  // the extension's label, then its sub-blocks up to an empty one
        for (int length; (length = std::fgetc(file)) > 0;) std::fseek(file, length, SEEK_CUR);
    }
    std::fseek(file, -1, SEEK_CUR);
    unsigned char image[9];
    if (std::fgetc(file) == 0x2C && readBytes(file, image, sizeof image)) {
        width = std::max(width, littleEndian16(image + 4));
        height = std::max(height, littleEndian16(image + 6));
    }
    return true;
}

// An SGI picture: its sides as 16-bit numbers at bytes 6 and 8, most significant byte first.
bool sgiSize(std::FILE* file, unsigned& width, unsigned& height) {
    unsigned char header[10];
    if (!readBytes(file, header, sizeof header)) return false;
    width = bigEndian16(header + 6);
    height = bigEndian16(header + 8);
    return true;
}

// A DDS texture: height and width as 32-bit numbers at bytes 12 and 16, least significant byte first.
bool ddsSize(std::FILE* file, unsigned& width, unsigned& height) {
    unsigned char header[20];
    if (!readBytes(file, header, sizeof header)) return false;
    height = littleEndian32(header + 12);
    width = littleEndian32(header + 16);
    return true;
}

// A Koala picture is always 320 x 200.
bool koalaSize(std::FILE*, unsigned& width, unsigned& height) {
    width = 320;
    height = 200;
    return true;
}

struct HeaderReader {
    FREE_IMAGE_FORMAT format;
    bool (*size)(std::FILE* file, unsigned& width, unsigned& height);
};
constexpr HeaderReader kHeaderReaders[] = {
    {FIF_GIF, &gifSize},
    {FIF_SGI, &sgiSize},
    {FIF_DDS, &ddsSize},
    {FIF_KOALA, &koalaSize},
};

// Whether the picture's size, read from its header before any pixel is decoded, is taken; the
// refusal is printed. A format whose header tells no size before its pixels is refused.
bool headerTaken(const std::string& path, FREE_IMAGE_FORMAT format, FreeImageIO& io, std::FILE* file) {
    if (FreeImage_FIFSupportsNoPixels(format)) {
        Bitmap header(FreeImage_LoadFromHandle(format, &io, file, FIF_LOAD_NOPIXELS));
        std::fseek(file, 0, SEEK_SET);
        if (!header) {
            reportLoadFailure(path, "its header could not be read as a picture");
            return false;
        }
        return bitmapTaken(path, header.get());
    }
    for (const HeaderReader& reader : kHeaderReaders) {
        if (reader.format != format) continue;
        unsigned width = 0, height = 0;
        const bool read = reader.size(file, width, height);
        std::fseek(file, 0, SEEK_SET);
        if (!read) {
            reportLoadFailure(path, "its header could not be read as a picture");
            return false;
        }
        return sizeTaken(path, width, height);
    }
    reportLoadFailure(path, std::string("its size cannot be read before its pixels are decoded (") +
                                FreeImage_GetFormatFromFIF(format) + " pictures are not taken)");
    return false;
}

// A bitmap of up to 8 bits a channel made from a decoded one of any kind, by FreeImage's own
// conversions: 16-bit RGB, RGBA and grey keep each channel's high byte, floating-point colour is
// tone-mapped, and the other grey kinds are scaled from their darkest to their brightest value.
// Empty when FreeImage could not convert it.
Bitmap toEightBits(Bitmap bitmap) {
    switch (FreeImage_GetImageType(bitmap.get())) {
        case FIT_BITMAP:
            return bitmap;
        case FIT_RGB16:
        case FIT_RGBA16:
            return Bitmap(FreeImage_ConvertTo32Bits(bitmap.get()));
        case FIT_UINT16:
            return Bitmap(FreeImage_ConvertTo8Bits(bitmap.get()));
        case FIT_RGBF:
        case FIT_RGBAF:
            return Bitmap(FreeImage_ToneMapping(bitmap.get(), FITMO_DRAGO03, 0, 0));
        default:
            return Bitmap(FreeImage_ConvertToStandardType(bitmap.get(), TRUE));
    }
}

// Converts a decoded bitmap of any kind to RGBA of 8 bits a channel, top row first, straight into
// the picture; null when it could not be converted.
std::shared_ptr<ofImage::Picture> toPicture(Bitmap bitmap) {
    if (!FreeImage_HasPixels(bitmap.get())) return nullptr;
    bitmap = toEightBits(std::move(bitmap));
    if (!bitmap) return nullptr;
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
    if (!headerTaken(path, format, io, file.get())) return false;
    const int flags = format == FIF_JPEG ? JPEG_ACCURATE : 0;
    Bitmap bitmap(FreeImage_LoadFromHandle(format, &io, handle, flags));
    if (!bitmap) {
        reportLoadFailure(path, "its pixels could not be decoded");
        return false;
    }
    if (!bitmapTaken(path, bitmap.get())) return false;
    std::shared_ptr<Picture> picture = toPicture(std::move(bitmap));
    if (!picture) {
        reportLoadFailure(path, "its pixels could not be converted to RGBA of 8 bits a channel");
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
