// Logging: formats one line per message and writes it to standard output, so log lines keep
// their order with the program's own progress lines.
#include "platform/ofLog.h"

#include <stdio_ext.h>

#include <atomic>
#include <cstdio>
#include <iostream>
#include <mutex>

namespace {
std::atomic<ofLogLevel> currentLevel{OF_LOG_NOTICE};
std::mutex outputMutex;

const char* paddedLevelName(ofLogLevel level) {
    // clang-format off
    switch (level) {
        case OF_LOG_VERBOSE: return "verbose";
        case OF_LOG_NOTICE: return "notice ";
        case OF_LOG_WARNING: return "warning";
        case OF_LOG_ERROR: return " error ";
        case OF_LOG_FATAL_ERROR: return " fatal ";
        default: return "silent ";
    }
    // clang-format on
}
}  // namespace

std::string ofPrintable(const std::string& text, std::size_t maxBytes) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() < maxBytes ? text.size() : maxBytes);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i >= maxBytes) {
            out += "...";
            break;
        }
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void ofSetLogLevel(ofLogLevel level) { currentLevel = level; }
ofLogLevel ofGetLogLevel() { return currentLevel; }

namespace {
thread_local ofLogCapture* capture = nullptr;
}

ofLogCapture::ofLogCapture() : outer_(capture) { capture = this; }
ofLogCapture::~ofLogCapture() { capture = outer_; }

void ofLogPrintLines(const std::string& lines) {
    if (lines.empty()) return;
    std::lock_guard<std::mutex> lock(outputMutex);
    std::cout << lines << std::flush;
}

void ofLogLastLine(const std::string& line) {
    // The log's lock first, so that no log line is cut between its text and its newline; then
    // standard output's, which every print of a line (std::cout shares C's standard output) takes
    // for each piece it writes. Neither is given back.
    outputMutex.lock();
    flockfile(stdout);
    // A line printed piece by piece, cut off here, is ended, so that this line stands on its own.
    if (__fpending(stdout) > 0) std::fputc('\n', stdout);
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
}

ofLog::ofLog(ofLogLevel level, const std::string& module) : level_(level), module_(module) {}

ofLog::~ofLog() {
    if (level_ < currentLevel || level_ == OF_LOG_SILENT) return;
    std::string line = std::string("[") + paddedLevelName(level_) + "] ";
    if (!module_.empty()) line += module_ + ": ";
    line += message_.str();
    if (capture) {
        capture->text_ += line + "\n";
        return;
    }
    // The MIDI thread may log too: one lock keeps lines whole.
    std::lock_guard<std::mutex> lock(outputMutex);
    std::cout << line << std::endl;
}
