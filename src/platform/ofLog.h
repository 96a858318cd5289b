// Logging in the framework's form: one line per message on standard output,
// "[level] module: message", with messages below the current level dropped.
#pragma once
#include <sstream>
#include <string>

enum ofLogLevel { OF_LOG_VERBOSE, OF_LOG_NOTICE, OF_LOG_WARNING, OF_LOG_ERROR, OF_LOG_FATAL_ERROR, OF_LOG_SILENT };

void ofSetLogLevel(ofLogLevel level);

// An outside string (a file, preset or device name, a parser's message) made safe to print on one
// terminal line: control bytes and DEL become \xNN escapes, a backslash stays as it is, and text
// longer than maxBytes is cut there and ends in "...". Text without control bytes that fits is
// returned unchanged, so ordinary names print exactly as they are.
std::string ofPrintable(const std::string& text, std::size_t maxBytes = 512);
ofLogLevel ofGetLogLevel();

// While one lives on a thread, the lines logged on that thread are kept in it instead of being
// printed, for a worker thread whose lines another thread prints at a point of its own (the
// variants built off the frame report their compile errors in the frame that takes them up).
class ofLogCapture {
public:
    ofLogCapture();
    ~ofLogCapture();
    ofLogCapture(const ofLogCapture&) = delete;
    ofLogCapture& operator=(const ofLogCapture&) = delete;
    // Every line kept so far, each ending in a newline.
    const std::string& text() const { return text_; }

private:
    friend class ofLog;
    std::string text_;
    ofLogCapture* outer_;
};

// Prints lines kept by an ofLogCapture as they are, whole.
void ofLogPrintLines(const std::string& lines);

// Prints `line` (ending in a newline) as the last line of the process, from any thread: it takes the
// log's lock and standard output's and never gives them back, so every thread's later printing
// waits until the process ends. The caller ends the process next.
void ofLogLastLine(const std::string& line);

// Collects a message with operator<< and prints it as one line when it goes out of scope.
class ofLog {
public:
    ofLog(ofLogLevel level, const std::string& module);
    ~ofLog();
    ofLog(const ofLog&) = delete;
    ofLog& operator=(const ofLog&) = delete;

    template <typename T>
    ofLog& operator<<(const T& value) {
        message_ << value;
        return *this;
    }

private:
    ofLogLevel level_;
    std::string module_;
    std::ostringstream message_;
};

class ofLogVerbose : public ofLog {
public:
    explicit ofLogVerbose(const std::string& module = "") : ofLog(OF_LOG_VERBOSE, module) {}
};
class ofLogNotice : public ofLog {
public:
    explicit ofLogNotice(const std::string& module = "") : ofLog(OF_LOG_NOTICE, module) {}
};
class ofLogWarning : public ofLog {
public:
    explicit ofLogWarning(const std::string& module = "") : ofLog(OF_LOG_WARNING, module) {}
};
class ofLogError : public ofLog {
public:
    explicit ofLogError(const std::string& module = "") : ofLog(OF_LOG_ERROR, module) {}
};
