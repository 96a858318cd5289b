// The stage table, generated from Stages.def and the setting lists of StageSettings.h.
#include "model/StageSettings.h"

#include "model/GuiApp.h"

namespace {
StageSetting settingOf(const char* name, int GuiApp::*member, unsigned flags) { return {name, member, nullptr, flags}; }
StageSetting settingOf(const char* name, bool GuiApp::*member, unsigned flags) {
    return {name, nullptr, member, flags};
}
}  // namespace

int StageSetting::value(const GuiApp& app) const { return intMember ? app.*intMember : int(app.*boolMember); }

void StageSetting::clear(GuiApp& app) const {
    if (intMember) app.*intMember = 0;
    if (boolMember) app.*boolMember = false;
}

const std::vector<Stage>& stageTable() {
// Pastes prefix and name together: ch1 and HMirror give the string "ch1HMirror" and the pointer
// &GuiApp::ch1HMirror. The member's type then selects the settingOf overload, which leaves the
// other pointer null.
#define VS_SETTING_ROW(prefix, name, type, flags) settingOf(#prefix #name, &GuiApp::prefix##name, flags),
#define VS_STAGE(prefix, settings, group) {#prefix, grp::group, {VS_##settings##_SETTINGS(VS_SETTING_ROW, prefix)}},
    static const std::vector<Stage> table = {
#include "model/Stages.def"
    };
#undef VS_STAGE
#undef VS_SETTING_ROW
    return table;
}

// Searches in table order and returns a pointer into the static table, so it stays valid after the
// call. Callers must allow for null.
const Stage* stageOfGroup(int g) {
    for (const Stage& s : stageTable())
        if (s.group == g) return &s;
    return nullptr;
}
