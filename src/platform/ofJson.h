// JSON documents for presets and start-up settings files.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

using ofJson = nlohmann::json;

// Writes the document compact, keys sorted, nothing after it, to a path against the data folder.
// Missing folders are created. The text goes to a temporary file that then replaces the target, so
// a failed write never leaves a half file. On failure logs one error line under "ofSaveJson" and
// returns false.
bool ofSaveJson(const std::string& path, const ofJson& json);
