// Reading the store's JSON files, and the typed reads that every loader of the store uses.
//
// Every preset and start-up settings file goes through readJsonFile, which never throws: a file
// that is missing, is not a regular file or does not parse comes back as a status. The typed reads
// convert one JSON value to a member's type the way the files are meant to be read (an integer
// takes any number, cut toward zero, or a boolean; a float takes any number or a boolean; a switch
// only a boolean) and refuse what does not fit the member, so a loaded value can always be written
// back and read again.
#pragma once
#include <cstddef>
#include <string>

#include "platform/ofFileUtils.h"
#include "platform/ofJson.h"

enum class JsonFileStatus {
    Parsed,      // document holds the file's content (which may be any JSON value, null too)
    Missing,     // nothing at the path
    Unreadable,  // not a regular file, larger than 4 MB, cannot be opened, not valid JSON, or nested
                 // deeper than 64 levels
};

// Reads and parses a file addressed relative to the data folder. Prints nothing.
JsonFileStatus readJsonFile(const std::string& path, ofJson& document, std::string& reason);
// The same, printing the reader's one line for a file that is missing (the path immediately followed
// by "doesn't seem to exist") or unreadable (the path and the reason). True when the file parsed.
bool readJsonFileReporting(const std::string& path, ofJson& document);

// Typed reads: true and the value on success, false and a short description of the fault otherwise.
bool readJsonInt(const ofJson& value, int& out, std::string& fault);
bool readJsonFloat(const ofJson& value, float& out, std::string& fault);
bool readJsonBool(const ofJson& value, bool& out, std::string& fault);

// A name that becomes part of one file-name component of a path: no slash, backslash or control
// character (NUL included) in it, and short enough that every file name the program writes for it
// fits the file systems' bound (kMaxFileNameBytes), the longest of them being `frameBytes` longer
// than the name. The empty name is one: slot 3 saved without a name is "slot_3_.json".
bool isFileNameComponent(const std::string& name, std::size_t frameBytes);
// Why a name is not one ("it holds a slash, a backslash or a control character" or "it is longer
// than N bytes, the most a file name leaves for it"); empty when it is one.
std::string fileNameFault(const std::string& name, std::size_t frameBytes);
// The part of that fault about the length: "longer than N bytes, the most a file name leaves for
// it"; empty when the name is short enough.
std::string fileNameLengthFault(const std::string& name, std::size_t frameBytes);
// True when the name holds a slash or a backslash.
bool holdsPathSeparator(const std::string& name);
// The text made safe to print on one line (ofPrintable: control characters escaped, cut when long).
std::string printable(const std::string& text);
