// The preset file format: the exact text of a saved default model, a random model through a save
// and a load, and the number, key and order rules of the writer.
#include <gtest/gtest.h>

#include "ModelSnapshot.h"
#include "TempDataFolder.h"
#include "store_test_helpers.h"

using storetest::makeApp;

namespace {
// Saves the app's model as directory 1 ("mine", between "base" and "other"), the given slot and
// name, and returns the file text.
std::string saveAndRead(GuiApp& app, const TempDataFolder& data, int slot, const std::string& name) {
    // The folder "mine" is not created here, so the save has to create it.
    for (const char* folder : {"base", "other"}) ofDirectory(std::string("presets/") + folder).create();
    // The names are set by hand instead of by indexing, but in listing order, so an app that
    // indexes this folder later also finds "mine" at index 1.
    app.presetDirectoryNames = {"base", "mine", "other"};
    StdoutCapture quiet;
    app.savePreset(1, slot, name);
    return data.read("presets/mine/slot_" + std::to_string(slot) + "_" + name + ".json");
}
}  // namespace

TEST(PresetFormat, DefaultModelIsSavedAsTheFixture) {
    TempDataFolder data;
    auto app = makeApp();
    // The comparison covers the whole text, so any change to a key, the key order, a default value
    // or the way numbers are written makes this test fail.
    std::string text = saveAndRead(*app, data, 0, "default");
    EXPECT_EQ(text, storetest::fixture("default_preset.json"));
}

TEST(PresetFormat, RandomModelSurvivesSaveAndLoadBitForBit) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        TempDataFolder data;
        auto saved = makeApp();
        storetest::randomisePresetContent(*saved, seed);
        saveAndRead(*saved, data, 77, "random");

        auto loaded = makeApp();
        StdoutCapture output;
        // The loading app needs the index to find slot 77. The saved app is indexed as well, so
        // both know the same presets when their snapshots are compared.
        for (GuiApp* app : {saved.get(), loaded.get()}) {
            app->indexPresetDirectories();
            app->indexPresets();
        }
        loaded->loadPreset(1, 77);
        // The differences come back as a list, so a failure names what did not survive; an empty
        // list means that the models agree.
        EXPECT_EQ(snapshotDifferences(modelSnapshot(*saved), modelSnapshot(*loaded)), std::vector<std::string>{});
    }
}

TEST(PresetFormat, KeysStandInByteOrderWithNothingBetweenTokens) {
    TempDataFolder data;
    auto app = makeApp();
    std::string text = saveAndRead(*app, data, 3, "order");
    ASSERT_FALSE(text.empty());
    // Byte order puts "b1G..." before "b1_...", because a capital letter comes before the
    // underscore.
    EXPECT_EQ(
        text.rfind("{\"BLOCK_1\":{\"b1GeometricalAnimations\":[false,false,false,false],\"b1_extraWhatever\":[1,0,1],",
                   0),
        0u);
    // The order goes by bytes and not by number: "MACRO10" to "MACRO15" stand before "MACRO2",
    // "MACRO9" before "MACROS" since digits precede letters, and "slot" last since small letters
    // follow capitals. The closing quote in each text keeps "MACRO1" from matching "MACRO10".
    const char* order[] = {
        "\"BLOCK_2\":", "\"BLOCK_3\":", "\"MACRO0\":", "\"MACRO1\":",        "\"MACRO10\":", "\"MACRO15\":",
        "\"MACRO2\":",  "\"MACRO9\":",  "\"MACROS\":", "\"NAME\":\"order\"", "\"slot\":3}"};
    std::size_t previous = 0;
    for (const char* key : order) {
        // The block names appear again inside every macro section, but those come after the
        // top-level blocks, so the first match is the top-level one.
        std::size_t at = text.find(key);
        ASSERT_NE(at, std::string::npos) << key;
        EXPECT_GT(at, previous) << key;
        previous = at;
    }
    EXPECT_EQ(text.back(), '}');
    // The name "order" has no space in it, so any blank or line break found here would come from
    // the writer.
    EXPECT_EQ(text.find_first_of(" \t\r\n"), std::string::npos);
}

TEST(PresetFormat, NumbersSwitchesAndSelectionsAsWritten) {
    TempDataFolder data;
    auto app = makeApp();
    app->ch1Adjust.values[0] = 0.1f;
    app->ch1Adjust.values[1] = -1.0f;
    app->ch1Adjust.values[2] = 0.5f;
    app->ch1Adjust.values[15] = 1.0f;  // beyond the group's 15 meaningful entries
    // JSON has no form for a number that is not one; the writer puts null in its place, as checked
    // below.
    app->block1Filters.values[3] = std::nanf("");
    app->ch2KeyOrder = 1, app->ch2MixType = 4, app->ch2MixOverflow = 2, app->ch2KeyMode = 1;
    app->fb1DelayTime = 120;
    app->ch1HMirror = true;
    app->macros[0].selections[kFb1DelayTimeSlot] = 1;
    // Slot 46 is the last of a macro's 47 selections and is written under the last block's
    // "FinalMixAndKeyLfo" key.
    app->macros[15].selections[46] = 3;
    app->macros[4].value = -0.25f;
    std::string text = saveAndRead(*app, data, 9, "numbers");

    EXPECT_NE(text.find("\"ch1Adjust\":[0.10000000149011612,-1.0,0.5,0.0,"), std::string::npos);
    // Entry 15 is written too, as the last number before the array closes, although the group uses
    // only 15 entries.
    EXPECT_NE(text.find(",0.0,1.0],\"ch1AdjustDiscrete\":[0,true,false,"), std::string::npos);
    EXPECT_NE(text.find("\"block1Filters\":[0.0,0.0,0.0,null,"), std::string::npos);
    EXPECT_NE(text.find("\"ch2MixAndKeyDiscrete\":[1,4,2,1]"), std::string::npos);
    // Only the delay time was set; the two input selections keep their defaults 0 and 1.
    EXPECT_NE(text.find("\"b1_extraWhatever\":[120,0,1]"), std::string::npos);

    ofJson document = ofJson::parse(text);
    EXPECT_EQ(document["MACRO0"]["BLOCK_1"]["selectMacro0Fb1DelayTime"], 1);
    EXPECT_EQ(document["MACRO15"]["BLOCK_3"]["selectMacro15FinalMixAndKeyLfo"], 3);
    EXPECT_EQ(document["MACROS"]["macroData"][4], -0.25);
    const std::pair<const char*, std::size_t> blockSizes[] = {{"BLOCK_1", 22}, {"BLOCK_2", 16}, {"BLOCK_3", 27}};
    for (const auto& [block, size] : blockSizes) EXPECT_EQ(document[block].size(), size) << block;
    for (int k = 0; k < 16; ++k) {
        const ofJson& macro = document["MACRO" + std::to_string(k)];
        // The 47 selections are spread over the three blocks, so only their sum is fixed here.
        EXPECT_EQ(macro["BLOCK_1"].size() + macro["BLOCK_2"].size() + macro["BLOCK_3"].size(), 47u);
        EXPECT_TRUE(macro["BLOCK_2"].contains("selectMacro" + std::to_string(k) + "Fb2DelayTime"));
    }
    // The 22 top-level keys are three blocks, sixteen macro sections, "MACROS", "NAME" and "slot".
    EXPECT_EQ(document.size(), 22u);
}

TEST(PresetFormat, NameOutsideAsciiIsWrittenAsItsBytes) {
    TempDataFolder data;
    auto app = makeApp();
    // The two escaped bytes are one letter in UTF-8. The space after them matters: without it the
    // compiler would read the "be" that follows as more hex digits of the escape.
    std::string name = "sonne \xc3\xbc ber";
    std::string text = saveAndRead(*app, data, 127, name);
    // The file is opened by a path made of the same bytes, so text coming back shows that the file
    // name kept them as well as the content.
    ASSERT_FALSE(text.empty()) << "file slot_127_" << name << ".json";
    EXPECT_NE(text.find("\"NAME\":\"" + name + "\""), std::string::npos);
    EXPECT_NE(text.find("\"slot\":127"), std::string::npos);
}
