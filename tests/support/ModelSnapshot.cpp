// Test helper: GuiApp's state as "member=value" lines.
#include "ModelSnapshot.h"

#include <cstdint>
#include <cstring>
#include <sstream>

#include "model/DiscreteSettings.h"
#include "model/GuiApp.h"

namespace {
std::string bits(float value) {
    std::uint32_t pattern;
    std::memcpy(&pattern, &value, sizeof pattern);
    std::ostringstream text;
    text << std::hex << pattern;
    return text.str();
}

// Writes the value with the stream's default format, so a bool becomes 0 or 1. Floats must go
// through bits() first: the default six significant digits would hide a small change.
template <typename T>
void add(std::vector<std::string>& lines, const std::string& name, const T& value) {
    std::ostringstream text;
    text << name << "=" << value;
    lines.push_back(text.str());
}
}  // namespace

// The order of the lines matters, since snapshotDifferences pairs two snapshots by index. The
// loops over groups, macros and preset names have fixed bounds, so an empty name still gets its
// line and a changed one doesn't shift those after it.
std::vector<std::string> modelSnapshot(const GuiApp& app) {
    std::vector<std::string> lines;
    for (int g = 0; g < kGroupCount; ++g) {
        const ParameterGroup& group = app.group(g);
        std::string key = groupTable()[g].key;
        for (int i = 0; i < 16; ++i) {
            add(lines, key + ".values[" + std::to_string(i) + "]", bits(group.values[i]));
            add(lines, key + ".caught[" + std::to_string(i) + "]", group.caught[i]);
        }
        add(lines, key + ".midiGui", group.midiGui);
        add(lines, key + ".reset", group.reset);
    }
    // isInt() decides which of the field's two member pointers is followed; the bool is converted
    // to int, so both kinds go through the same call.
    for (const DiscreteArray& array : discreteArrays())
        for (const DiscreteField& field : array.fields)
            add(lines, field.name, field.isInt() ? app.*field.intMember : int(app.*field.boolMember));
    for (int k = 0; k < 16; ++k) {
        std::string macro = "macros[" + std::to_string(k) + "]";
        add(lines, macro + ".value", bits(app.macros[k].value));
        add(lines, macro + ".caught", app.macros[k].caught);
        add(lines, macro + ".targetLabel", app.macros[k].targetLabel);
        for (int j = 0; j < kMacroSlotCount; ++j)
            add(lines, macro + ".selections[" + std::to_string(j) + "]", app.macros[k].selections[j]);
    }
    add(lines, "macrosOn", app.macrosOn);
    add(lines, "outputSelect", app.outputSelect);
    add(lines, "fb1DelayTimeMacro", bits(app.fb1DelayTimeMacro));
    add(lines, "fb2DelayTimeMacro", bits(app.fb2DelayTimeMacro));

    // Names paired with pointers to members, so that one loop can read them from the given app.
    // Only int members fit this type; those of other types are added one by one below.
    const std::pair<const char*, int GuiApp::*> ints[] = {
        {"appHeight", &GuiApp::appHeight},
        {"appWidth", &GuiApp::appWidth},
        {"appXPosition", &GuiApp::appXPosition},
        {"appYPosition", &GuiApp::appYPosition},
        {"currentPresetDirectoryIndex", &GuiApp::currentPresetDirectoryIndex},
        {"currentPresetIndex", &GuiApp::currentPresetIndex},
        {"guiHeight", &GuiApp::guiHeight},
        {"guiWidth", &GuiApp::guiWidth},
        {"guiXPosition", &GuiApp::guiXPosition},
        {"guiYPosition", &GuiApp::guiYPosition},
        {"guiScale", &GuiApp::guiScale},
        {"input1CustomXRes", &GuiApp::input1CustomXRes},
        {"input1CustomYRes", &GuiApp::input1CustomYRes},
        {"input1DeviceId", &GuiApp::input1DeviceId},
        {"input1ResSelect", &GuiApp::input1ResSelect},
        {"input2CustomXRes", &GuiApp::input2CustomXRes},
        {"input2CustomYRes", &GuiApp::input2CustomYRes},
        {"input2DeviceId", &GuiApp::input2DeviceId},
        {"input2ResSelect", &GuiApp::input2ResSelect},
        {"processingXRes", &GuiApp::processingXRes},
        {"processingYRes", &GuiApp::processingYRes},
        {"changeInput1", &GuiApp::changeInput1},
        {"changeInput2", &GuiApp::changeInput2},
    };
    for (const auto& entry : ints) add(lines, entry.first, app.*entry.second);
    add(lines, "changeProcessingResolution", app.changeProcessingResolution);
    add(lines, "changeGuiWindow", app.changeGuiWindow);
    add(lines, "changeAppWindow", app.changeAppWindow);
    add(lines, "selectedMidiDeviceName", app.selectedMidiDeviceName);
    for (int i = 0; i < 8; ++i) {
        // Both halves of the pair share one line, so the pair (1, 5) reads "1,5" and a change to
        // either half shows as a single difference.
        add(lines, "presetQueue[" + std::to_string(i) + "]",
            std::to_string(app.presetQueue[i].first) + "," + std::to_string(app.presetQueue[i].second));
        add(lines, "initFileNames[" + std::to_string(i) + "]", app.initFileNames[i]);
    }
    add(lines, "currentDefaultInit", app.currentDefaultInit);
    // Each directory gives its own name and then 128 preset names, 129 lines in all and 387 for
    // the three.
    for (int d = 0; d < 3; ++d) {
        add(lines, "presetDirectoryNames[" + std::to_string(d) + "]", app.presetDirectoryNames[d]);
        for (int s = 0; s < 128; ++s)
            add(lines, "presetNames[" + std::to_string(d) + "][" + std::to_string(s) + "]", app.presetNames[d][s]);
    }
    return lines;
}

// Keeps both whole lines, so a switch turned on reads "macrosOn=0 -> macrosOn=1". An empty result
// means that the snapshots are equal.
std::vector<std::string> snapshotDifferences(const std::vector<std::string>& before,
                                             const std::vector<std::string>& after) {
    std::vector<std::string> differences;
    // Stops at the end of the shorter snapshot, so neither is read past its end; lines left over
    // in the longer one are reported only by the size check below.
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i)
        if (before[i] != after[i]) differences.push_back(before[i] + " -> " + after[i]);
    if (before.size() != after.size()) differences.push_back("snapshot sizes differ");
    return differences;
}
