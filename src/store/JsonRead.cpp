// JSON file reading and the typed reads of the store's loaders.
#include "store/JsonRead.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/ofFileUtils.h"
#include "platform/ofLog.h"

namespace {
constexpr int kMaxJsonDepth = 64;
constexpr std::uint64_t kMaxStoreFileBytes = 4u << 20;
}  // namespace

JsonFileStatus readJsonFile(const std::string& path, ofJson& document, std::string& reason) {
    ofFile file(path);
    if (!file.exists()) return JsonFileStatus::Missing;
    // A folder, a pipe or a device under a .json name is refused without being opened for long,
    // and so is a file far larger than any real preset (about 40 kB) or settings file.
    std::string text;
    if (!ofReadRegularFile(path, text, reason, kMaxStoreFileBytes)) return JsonFileStatus::Unreadable;
    // No store file nests deeper than three levels. A far deeper document would parse, but writing
    // it back (the default marking rewrites other files) recurses once per level and could run out
    // of stack, so such a file is refused here.
    struct TooDeep {};
    auto depthLimit = [](int depth, ofJson::parse_event_t, ofJson&) {
        if (depth > kMaxJsonDepth) throw TooDeep{};
        return true;
    };
    try {
        document = ofJson::parse(text, depthLimit);
    } catch (const TooDeep&) {
        reason = "it is nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return JsonFileStatus::Unreadable;
    } catch (const std::exception& error) {
        reason = error.what();
        return JsonFileStatus::Unreadable;
    }
    return JsonFileStatus::Parsed;
}

bool readJsonFileReporting(const std::string& path, ofJson& document) {
    std::string reason;
    switch (readJsonFile(path, document, reason)) {
        case JsonFileStatus::Parsed:
            return true;
        case JsonFileStatus::Missing:
            std::cout << printable(path) << "doesn't seem to exist" << std::endl;
            break;
        case JsonFileStatus::Unreadable:
            std::cout << printable(path) << " could not be read as JSON: " << printable(reason) << std::endl;
            break;
    }
    return false;
}

bool readJsonInt(const ofJson& value, int& out, std::string& fault) {
    if (value.is_boolean()) {
        out = value.get<bool>() ? 1 : 0;
        return true;
    }
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(INT_MAX)) {
            fault = "is too large for an integer";
            return false;
        }
        out = static_cast<int>(number);
        return true;
    }
    if (value.is_number_integer()) {
        auto number = value.get<std::int64_t>();
        if (number < INT_MIN || number > INT_MAX) {
            fault = "is too large for an integer";
            return false;
        }
        out = static_cast<int>(number);
        return true;
    }
    if (value.is_number_float()) {
        double number = value.get<double>();
        if (!std::isfinite(number)) {
            fault = "is not a finite number";
            return false;
        }
        // A fraction is cut toward zero; only then is the range checked.
        double whole = std::trunc(number);
        if (whole < static_cast<double>(INT_MIN) || whole > static_cast<double>(INT_MAX)) {
            fault = "is too large for an integer";
            return false;
        }
        out = static_cast<int>(whole);
        return true;
    }
    fault = "is not a number";
    return false;
}

bool readJsonFloat(const ofJson& value, float& out, std::string& fault) {
    if (value.is_boolean()) {
        out = value.get<bool>() ? 1.0f : 0.0f;
        return true;
    }
    if (value.is_number_integer() || value.is_number_unsigned()) {
        // Every 64-bit integer lies within the float range; it is rounded to the nearest float.
        out = value.is_number_unsigned() ? static_cast<float>(value.get<std::uint64_t>())
                                         : static_cast<float>(value.get<std::int64_t>());
        return true;
    }
    if (value.is_number_float()) {
        double number = value.get<double>();
        if (!std::isfinite(number) || std::fabs(number) > static_cast<double>(FLT_MAX)) {
            fault = "does not fit a float";
            return false;
        }
        out = static_cast<float>(number);
        return true;
    }
    fault = "is not a number";
    return false;
}

bool readJsonBool(const ofJson& value, bool& out, std::string& fault) {
    if (!value.is_boolean()) {
        fault = "is not true or false";
        return false;
    }
    out = value.get<bool>();
    return true;
}

namespace {
bool isControl(unsigned char c) { return c < 0x20 || c == 0x7f; }
}  // namespace

bool holdsPathSeparator(const std::string& name) { return name.find_first_of("/\\") != std::string::npos; }

std::string fileNameLengthFault(const std::string& name, std::size_t frameBytes) {
    const std::size_t longest = frameBytes < kMaxFileNameBytes ? kMaxFileNameBytes - frameBytes : 0;
    if (name.size() <= longest) return "";
    return "longer than " + std::to_string(longest) + " bytes, the most a file name leaves for it";
}

std::string fileNameFault(const std::string& name, std::size_t frameBytes) {
    bool separatorOrControl = holdsPathSeparator(name);
    for (unsigned char c : name) separatorOrControl = separatorOrControl || isControl(c);
    if (separatorOrControl) return "it holds a slash, a backslash or a control character";
    const std::string length = fileNameLengthFault(name, frameBytes);
    return length.empty() ? "" : "it is " + length;
}

bool isFileNameComponent(const std::string& name, std::size_t frameBytes) {
    return fileNameFault(name, frameBytes).empty();
}

std::string printable(const std::string& text) { return ofPrintable(text); }
