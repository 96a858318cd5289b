// Any preset file loaded the way the program loads a preset: listed by the preset index of a data
// folder and loaded by directory and slot (GuiApp::loadPreset). The file is placed, under the name
// the index gives it ("slot_<slot>_<NAME>.json"), in the only preset directory of a temporary data
// folder of its own; the real data folder is left as it is.
#pragma once
#include <string>

class GuiApp;

class PresetFile {
public:
    // Reads the file's "NAME" and "slot" and makes the temporary folder; ok() says whether that
    // worked, and when not, fault() why.
    explicit PresetFile(const std::string& path);
    // The model's preset values (every value a preset stores) written as preset file `name` in
    // slot 0 by the program's own preset writer, so that the program mode can load the bench's own
    // parameter sets as the program loads any preset.
    PresetFile(const GuiApp& model, const std::string& name);
    ~PresetFile();  // removes the temporary folder
    PresetFile(const PresetFile&) = delete;
    PresetFile& operator=(const PresetFile&) = delete;

    bool ok() const { return fault_.empty(); }
    const std::string& fault() const { return fault_; }
    // The file's name without its folder, made safe to print.
    const std::string& label() const { return label_; }

    // Indexes the temporary folder's presets into the model and loads the file's slot through
    // GuiApp::loadPreset, with the temporary folder as the data folder meanwhile (the data folder
    // is set back before it returns); the preset index is indexed again from the real data folder.
    // False when the program's loader refused the file (its lines say why).
    bool loadInto(GuiApp& gui) const;

private:
    // Makes the temporary folder with its preset directory; false, with the fault, when it cannot.
    bool makeFolder();
    std::string presetPath(const std::string& name) const;

    std::string folder_, label_, fault_;
    int slot_ = 0;
};
