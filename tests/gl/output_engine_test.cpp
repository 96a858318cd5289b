// The output engine on a real GL context at 320 x 180, with probe shaders that write counters and
// sampled inputs into the block pictures, read back from the delay lines, blocks and window.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "model/GroupTable.h"
#include "output_fixture.h"

namespace {

TEST_F(OutputEngine, Fb1FeedbackIsThePictureOfTheFrameItsDelayNames) {
    // red: a counter handed over as a value; green: the feedback quad; blue: the temporal filter
    probe(1, "uniform sampler2DRect fb1TemporalFilter; uniform float ch1BlurAmount;",
          "ch1BlurAmount, at(tex0).r, at(fb1TemporalFilter).r");
    start();
    int f = 0;
    auto step = [&](int delayTime, float macro) {
        gui->fb1DelayTime = delayTime;
        gui->fb1DelayTimeMacro = macro;
        gui->ch1Adjust.values[10] = level(f + 1);  // reaches the picture in frame f + 1
        Rgba p = at(fb1DelayLine[frame()]);
        EXPECT_EQ(p.r, f % 256) << "frame " << f << ": a value shows one frame after it is read";
        EXPECT_EQ(p.b, f == 0 ? 0 : (f - 1) % 256) << "frame " << f << ": the temporal filter is the previous frame";
        return p;
    };
    for (; f < 245; ++f) {
        Rgba p = step(1, 0.0f);
        EXPECT_EQ(p.g, f == 0 ? 0 : (f - 1) % 256) << "frame " << f;
    }
    struct Case {
        int delayTime;
        float macro;
        int back;
    };
    const Case cases[] = {{1, 0.0f, 1}, {7, 0.0f, 7},     {120, 0.0f, 120}, {1, 1.0f, 120},
                          {2, 1.0f, 1}, {120, 1.0f, 119}, {1, 0.5f, 60}};
    for (const Case& c : cases) {
        Rgba p = step(c.delayTime, c.macro);
        EXPECT_EQ(p.g, (f - c.back) % 256) << "delay " << c.delayTime << " macro " << c.macro;
        ++f;
    }
}

TEST_F(OutputEngine, FeedbackOfTheSlotBeingWrittenIsItsPictureOf120FramesAgo) {
    // k = 120 reads the slot the frame draws: fb1 by its delay time, fb2 by its macro. Pass 1 reads
    // its feedback point-mirrored, so a pass sampling what it draws would see this frame's pixels.
    probe(1, "uniform float ch1BlurAmount; uniform sampler2DRect fb1TemporalFilter;",
          "ch1BlurAmount, texture(tex0, vec2(320.0, 180.0) - texCoordVarying).r, at(fb1TemporalFilter).r");
    probe(2, "uniform float block2InputBlurAmount; uniform sampler2DRect block2InputTex;",
          "at(block2InputTex).r, at(tex0).b, block2InputBlurAmount");
    probe(3, "uniform sampler2DRect block1Output; uniform sampler2DRect block2Output;",
          "at(block1Output).r, at(block1Output).g, at(block2Output).b");
    gui->fb1DelayTime = 120;
    gui->fb2DelayTime = 1;
    gui->fb2DelayTimeMacro = 1.0f;
    gui->block2InputSelect = 0;  // "BLOCK_1"
    gui->outputSelect = 0;
    start();
    std::vector<Rgba> block1, block2;
    for (int f = 0; f < 126; ++f) {
        gui->ch1Adjust.values[10] = level(f + 1);
        gui->block2InputAdjust.values[10] = level(f + 101);
        const int slot = frame();
        const Rgba b1 = at(fb1DelayLine[slot]), b2 = at(fb2DelayLine[slot]);
        EXPECT_EQ(at(fb1DelayLine[slot], kW - 6, kH - 6), b1) << "frame " << f;
        block1.push_back(b1);
        block2.push_back(b2);
        EXPECT_EQ(b1.r, f % 256) << "frame " << f;
        EXPECT_EQ(b1.g, f < 120 ? 0 : block1[f - 120].r) << "frame " << f << ": 120 frames back, black until written";
        EXPECT_EQ(b1.b, f == 0 ? 0 : block1[f - 1].r) << "frame " << f << ": the temporal filter";
        EXPECT_EQ(b2.r, b1.r) << "frame " << f << ": block 2's input is block 1 of the same frame";
        EXPECT_EQ(b2.g, f < 120 ? 0 : block2[f - 120].b) << "frame " << f;
        if (f == 0) continue;  // pass 3's first frame samples unit 0
        EXPECT_EQ(at(app->block3Fbo), (Rgba{b1.r, b1.g, b2.b, 255})) << "frame " << f;
        int w = 0, h = 0;
        std::vector<uint8_t> window = readWindow(w, h);
        EXPECT_EQ(pixelAt(window, w, w / 2, h / 2), b1) << "frame " << f << ": the output shows block 1";
    }
}

TEST_F(OutputEngine, DelaySlotsGetStorageAsTheLineReachesThemAndReadBlackUntilWritten) {
    probe(1, "", "1.0, at(tex0).r, 0.0");
    gui->fb1DelayTime = 60;
    start();
    auto withStorage = [] {
        int n = 0;
        for (int s = 0; s < kDelayLineLength; ++s) n += fb1DelayLine[s].isAllocated() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(withStorage(), 2) << "the first frame's slot and the next one";
    auto run = [&](int frames, int writtenBefore, const char* phase) {
        for (int f = 0; f < frames; ++f) {
            Rgba p = at(fb1DelayLine[frame()]);
            EXPECT_EQ(p.g, f + writtenBefore >= 60 ? 255 : 0) << phase << " frame " << f;
        }
    };
    run(70, 0, "from the start:");
    EXPECT_EQ(withStorage(), 72);

    // A new size gives every slot back: the whole line reads black, also what was written before.
    gui->processingXRes = 160;
    gui->processingYRes = 90;
    gui->changeProcessingResolution = true;
    {
        StdoutCapture quiet;
        run(1, 0, "new size:");
    }
    gui->changeProcessingResolution = false;
    EXPECT_EQ(withStorage(), 3);
    for (int s = 0; s < kDelayLineLength; ++s) {
        EXPECT_EQ(fb1DelayLine[s].getWidth(), 160.0f) << "slot " << s;
        EXPECT_EQ(fb1DelayLine[s].getHeight(), 90.0f) << "slot " << s;
    }
    run(65, 1, "new size:");

    // The same size again keeps the storage; the written slots turn black and read black.
    const int storage = withStorage();
    gui->changeProcessingResolution = true;
    int slot = 0;
    {
        StdoutCapture quiet;
        slot = frame();
    }
    gui->changeProcessingResolution = false;
    EXPECT_EQ(withStorage(), storage + 1);
    for (int s = 0; s < kDelayLineLength; ++s) {
        if (s == slot) continue;
        EXPECT_TRUE(allBlack(fb1DelayLine[s])) << "slot " << s;
    }
    run(62, 1, "same size:");

    // Storage alone is no picture: with every slot allocated, the slot of 120 frames back, last
    // written before the request, still reads black.
    fb1DelayLine.prepareAll();
    EXPECT_EQ(withStorage(), kDelayLineLength);
    gui->fb1DelayTime = 120;
    EXPECT_EQ(at(fb1DelayLine[frame()]).g, 0);
}

// Memory running out as the lines grow (here every slot without storage is sized beyond the
// largest texture, so that its allocation fails): the failure and the lines going on without more
// frames are said once each, the lines give back a reserve, every frame's slot is still drawn (with
// the storage of the frame written longest ago), and a delay longer than the frames kept reads black.
TEST_F(OutputEngine, DelayLinesThatRunOutOfMemoryGoOnWithTheFramesTheyHave) {
    // red: a counter handed over as a value; green: the feedback quad
    probe(1, "uniform float ch1BlurAmount;", "ch1BlurAmount, at(tex0).r, 0.0");
    gui->fb1DelayTime = 1;
    start();
    int f = 0;
    auto step = [&] {
        gui->ch1Adjust.values[10] = level(f + 1);  // reaches the picture in frame f + 1
        const Rgba p = at(fb1DelayLine[frame()]);
        EXPECT_EQ(p.r, f % 256) << "frame " << f << " was drawn into its slot";
        ++f;
        return p;
    };
    for (int i = 0; i < 4; ++i) step();
    for (DelayLine* line : {&fb1DelayLine, &fb2DelayLine})
        for (ofFbo& slot : *line)
            if (!slot.isAllocated()) slot.allocateLater(1 << 20, 1);
    StdoutCapture out;
    for (int i = 0; i < 2 * kDelayLineLength; ++i) {
        const Rgba p = step();
        EXPECT_EQ(p.g, (f - 2) % 256) << "frame " << f - 1 << ": the feedback of one frame back";
    }
    EXPECT_EQ(out.lines(), (std::vector<std::string>{
                               "[ error ] ofFbo: couldn't allocate a 1048576 x 1 texture",
                               "couldn't allocate more delay frames at 320 x 180; the delay lines go on with 3 "
                               "of their 120 frames",
                           }));
    // The reserve of 64 MB is more than all the frames of 320 x 180 they had: each line keeps the
    // slot being written, the one written before it and the next one.
    EXPECT_EQ(fb1DelayLine.framesWithStorage(), 3);
    EXPECT_EQ(fb2DelayLine.framesWithStorage(), 3);
    gui->fb1DelayTime = 60;
    EXPECT_EQ(step().g, 0) << "60 frames back is beyond the frames kept";
}

TEST_F(OutputEngine, AVariantBuiltOffTheFrameTakesOverOnceBuiltWhileTheCurrentOneDraws) {
    // green: whether the program drawing has the channel 1 blur in (a constant in a variant)
    probe(1,
          "uniform float ch1BlurAmount;\n#ifndef SELECTED_FEATURES\n#define CH1_BLUR (ch1BlurAmount != 0.0)\n"
          "#endif",
          "0.0, CH1_BLUR ? 1.0 : 0.0, 0.0");
    app->variantsOffFrame = true;
    start();
    ASSERT_TRUE(app->variantBuilder.isRunning()) << "no context shared with the test window";
    frame();
    EXPECT_EQ(at(fb1DelayLine[frame()]).g, 0) << "the variant the loaded values select, built at setup";

    gui->ch1Adjust.values[10] = 0.4f;  // the blur on: a new variant
    EXPECT_EQ(at(fb1DelayLine[frame()]).g, 0) << "the frame that reads the new value";
    EXPECT_EQ(at(fb1DelayLine[frame()]).g, 0) << "the frame that asks for the variant: the current one draws";
    waitForBuilds(app->variantBuilder, "the channel 1 blur variant");
    EXPECT_EQ(at(fb1DelayLine[frame()]).g, 255) << "the first frame after the build";

    gui->ch1Adjust.values[10] = 0.0f;
    frame();
    EXPECT_EQ(at(fb1DelayLine[frame()]).g, 0) << "a variant built before is selected in the frame that asks";
}

TEST_F(OutputEngine, Fb2FeedbackUsesItsOwnDelayTime) {
    probe(2, "uniform float block2InputBlurAmount;", "block2InputBlurAmount, at(tex0).r, 0.0");
    start();
    gui->fb1DelayTime = 50;  // must not matter for block 2
    int f = 0;
    auto step = [&](int delayTime, float macro) {
        gui->fb2DelayTime = delayTime;
        gui->fb2DelayTimeMacro = macro;
        gui->block2InputAdjust.values[10] = level(f + 1);
        return at(fb2DelayLine[frame()]);
    };
    for (; f < 125; ++f) step(1, 0.0f);
    const std::pair<int, float> cases[] = {{1, 0.0f}, {5, 0.0f}, {1, 1.0f}};
    const int back[] = {1, 5, 120};
    for (int n = 0; n < 3; ++n, ++f) {
        Rgba p = step(cases[n].first, cases[n].second);
        EXPECT_EQ(p.r, f % 256);
        EXPECT_EQ(p.g, (f - back[n]) % 256) << "case " << n;
    }
}

TEST_F(OutputEngine, BlocksSeeEachOtherWithAndWithoutTheOneFrameLag) {
    // Block 1 takes block 2's previous picture; block 2 takes block 1's current one.
    probe(1, "uniform float ch1BlurAmount; uniform sampler2DRect ch1Tex;", "ch1BlurAmount, at(ch1Tex).r, 0.0");
    probe(2,
          "uniform float block2InputBlurAmount; uniform sampler2DRect block2InputTex; "
          "uniform sampler2DRect fb2TemporalFilter;",
          "block2InputBlurAmount, at(block2InputTex).r, at(fb2TemporalFilter).r");
    gui->ch1InputSelect = 2;     // "BLOCK_2_output"
    gui->block2InputSelect = 0;  // "BLOCK_1"
    start();
    std::vector<int> block1Red, block2Red;
    for (int f = 0; f < 12; ++f) {
        gui->ch1Adjust.values[10] = level(f + 1);
        gui->block2InputAdjust.values[10] = level(f + 101);
        int slot = frame();
        Rgba b1 = at(fb1DelayLine[slot]);
        Rgba b2 = at(fb2DelayLine[slot]);
        block1Red.push_back(b1.r);
        block2Red.push_back(b2.r);
        EXPECT_EQ(b2.g, b1.r) << "frame " << f << ": block 2's input is block 1 of the same frame";
        if (f >= 1) {
            EXPECT_EQ(b1.g, block2Red[f - 1]) << "frame " << f << ": BLOCK_2_output is the previous frame";
            EXPECT_EQ(b2.b, block2Red[f - 1]) << "frame " << f << ": the temporal filter is the previous frame";
        }
    }
    EXPECT_EQ(block2Red[5], 105);  // the value read in frame 4
}

TEST_F(OutputEngine, Block3CombinesTheCurrentBlocksAndIsNotCleared) {
    probe(1, "uniform float ch1BlurAmount;", "ch1BlurAmount, 0.0, 0.0");
    probe(2, "uniform float block2InputBlurAmount;", "0.0, block2InputBlurAmount, 0.0");
    probe(3, "uniform sampler2DRect block1Output; uniform sampler2DRect block2Output; uniform float finalMixAmount;",
          "at(block1Output).r, at(block2Output).g, finalMixAmount");
    start();
    for (int f = 0; f < 6; ++f) {
        gui->ch1Adjust.values[10] = level(f + 1);
        gui->block2InputAdjust.values[10] = level(f + 51);
        gui->finalMixAndKey.values[0] = float(f + 201) / 510.0f;  // scale 2
        int slot = frame();
        Rgba b3 = at(app->block3Fbo);
        EXPECT_EQ(b3.r, at(fb1DelayLine[slot]).r) << "frame " << f;
        EXPECT_EQ(b3.g, at(fb2DelayLine[slot]).g) << "frame " << f;
        EXPECT_EQ(b3.b, f == 0 ? 0 : f + 200) << "frame " << f << ": a block-3 value shows one frame later";
        EXPECT_TRUE(allBlack(app->block1Fbo)) << "blocks 1 and 2 draw into their delay slots";
        EXPECT_TRUE(allBlack(app->block2Fbo));
    }
}

TEST_F(OutputEngine, ClearRequestsBlackenExactlyTheirDelayLine) {
    probe(1, "", "1.0, 0.0, 0.0");
    probe(2, "", "0.0, 1.0, 0.0");
    probe(3, "", "0.0, 0.0, 1.0");
    start();
    std::vector<int> written;
    for (int f = 0; f < 5; ++f) written.push_back(frame());
    gui->fb1FramebufferClear = true;
    written.push_back(frame());
    gui->fb1FramebufferClear = false;
    for (int s = 0; s < kDelayLineLength; ++s) EXPECT_TRUE(allBlack(fb1DelayLine[s])) << "fb1 slot " << s;
    for (int s : written) EXPECT_EQ(at(fb2DelayLine[s]).g, 255) << "fb2 slot " << s;
    EXPECT_EQ(at(app->block3Fbo).b, 255);

    int next = frame();
    EXPECT_EQ(at(fb1DelayLine[next]).r, 255) << "the line fills again once the request is lowered";
    gui->fb2FramebufferClear = true;
    frame();
    for (int s = 0; s < kDelayLineLength; ++s) EXPECT_TRUE(allBlack(fb2DelayLine[s])) << "fb2 slot " << s;
    EXPECT_EQ(at(fb1DelayLine[next]).r, 255);
}

TEST_F(OutputEngine, OutputLayoutShowsTheSelectedBlockOrAllThree) {
    probe(1, "", "1.0, 0.0, 0.0");
    probe(2, "", "0.0, 1.0, 0.0");
    probe(3, "", "0.0, 0.0, 1.0");
    start();
    const Rgba black{0, 0, 0, 255}, red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    struct Probe {
        int x, y;
        Rgba expected;
    };
    struct Case {
        int select;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {0, {{0, 0, red}, {639, 359, red}, {320, 180, red}}},
        {1, {{0, 0, green}, {639, 359, green}}},
        {2, {{0, 0, blue}, {639, 359, blue}}},
        {3,
         {{5, 5, red},
          {315, 175, red},
          {325, 5, green},
          {635, 175, green},
          {165, 185, blue},
          {475, 355, blue},
          {155, 270, black},
          {485, 270, black}}},
        {4, {{0, 0, black}, {320, 180, black}, {639, 359, black}}},
    };
    for (const Case& c : cases) {
        gui->outputSelect = c.select;
        frame();
        frame();  // block 3's value lag does not matter here, but its first frame samples unit 0
        int w = 0, h = 0;
        std::vector<uint8_t> window = readWindow(w, h);
        for (const Probe& p : c.probes)
            EXPECT_EQ(pixelAt(window, w, p.x, p.y), p.expected)
                << "select " << c.select << " at " << p.x << ", " << p.y;
    }
}

TEST_F(OutputEngine, NarrowerProcessingFrameLeavesEqualMargins) {
    probe(3, "", "0.0, 0.0, 1.0");
    app->processingDim = {240.0f, 180.0f};  // 4:3 in the 16:9 window: drawn 480 x 360 at x = 80
    start();
    gui->outputSelect = 2;
    frame();
    int w = 0, h = 0;
    std::vector<uint8_t> window = readWindow(w, h);
    EXPECT_EQ(pixelAt(window, w, 78, 100).b, 0);
    EXPECT_EQ(pixelAt(window, w, 82, 100).b, 255);
    EXPECT_EQ(pixelAt(window, w, 557, 100).b, 255);
    EXPECT_EQ(pixelAt(window, w, 562, 100).b, 0);
}

TEST_F(OutputEngine, TexturesAreBoundOnTheUnitsOfTheTables) {
    gui->ch1InputSelect = 2;
    gui->ch2InputSelect = 2;
    gui->block2InputSelect = 0;
    start();
    int slot = frame();
    const unsigned fb2Written = fb2DelayLine[slot].getTexture().getTextureId();
    EXPECT_EQ(ofGetTextureBoundToUnit(1), fb1DelayLine[slot].getTexture().getTextureId());
    EXPECT_EQ(ofGetTextureBoundToUnit(2), fb2Written);
    EXPECT_EQ(ofGetTextureBoundToUnit(3), fb2Written);
    EXPECT_EQ(ofGetTextureBoundToUnit(5), fb2Written);
    // The current block pictures, sampled in the next frame, are the slots that frame draws.
    const unsigned fb1Next = fb1DelayLine.writeFrame().getTexture().getTextureId();
    EXPECT_NE(fb1Next, 0u);
    EXPECT_EQ(ofGetTextureBoundToUnit(6), fb1Next);
    EXPECT_EQ(ofGetTextureBoundToUnit(8), fb2DelayLine.writeFrame().getTexture().getTextureId());
    EXPECT_EQ(ofGetTextureBoundToUnit(9), fb1Next);
    gui->ch2InputSelect = 0;  // camera 1, which delivers no picture: still bound (texture 0)
    frame();
    EXPECT_EQ(ofGetTextureBoundToUnit(3), 0u);
    EXPECT_NE(ofGetTextureBoundToUnit(2), 0u) << "channel 1 keeps its own source";
}

TEST_F(OutputEngine, RefusedProcessingSizeKeepsTheEngineRunningAtTheOldSize) {
    probe(3, "", "0.0, 0.0, 1.0");
    start();
    frame();
    gui->changeProcessingResolution = true;
    const std::pair<int, int> refused[] = {{0, 180}, {320, -4}, {100000, 100}, {8192, 8192}};
    for (auto [w, h] : refused) {
        gui->processingXRes = w;
        gui->processingYRes = h;
        StdoutCapture out;
        frame();
        std::vector<std::string> lines = out.lines();
        ASSERT_EQ(lines.size(), 1u) << out.text();
        EXPECT_EQ(
            lines[0].rfind("processing resolution " + std::to_string(w) + " x " + std::to_string(h) + " refused: ", 0),
            0u)
            << lines[0];
        EXPECT_NE(lines[0].find("; keeping 320 x 180"), std::string::npos) << lines[0];
        EXPECT_EQ(app->processingDim[0], 320.0f);
        EXPECT_EQ(app->block1Fbo.getWidth(), 320.0f);
        EXPECT_EQ(fb2DelayLine[119].getHeight(), 180.0f);
        EXPECT_EQ(at(app->block3Fbo).b, 255) << "still drawing";
    }
    // A size that fits is taken, with the size-dependent scales; the same size again keeps the storage.
    gui->processingXRes = 160;
    gui->processingYRes = 90;
    {
        StdoutCapture out;
        frame();
        std::vector<std::string> lines = out.lines();
        ASSERT_GE(lines.size(), 5u) << out.text();
        EXPECT_EQ(lines[0], "B E G I N changing Processing Resolution");
        EXPECT_EQ(lines[1], "reallocating the framebuffers");
        EXPECT_EQ(lines[2], "resizing input1 w/in changeProcRes");
        EXPECT_EQ(lines[lines.size() - 4], "resizing input2 w/in changeProcRes");
        EXPECT_EQ(lines.back(), "F I N I S H E D changing processing resolution");
    }
    EXPECT_EQ(app->block3Fbo.getWidth(), 160.0f);
    EXPECT_EQ(fb1DelayLine[3].getHeight(), 90.0f);
    EXPECT_EQ(block3QuadTexture.getWidth(), 160.0f);
    EXPECT_FLOAT_EQ(app->parameterScales.of(grp::fb1Geo1, 0), -10.0f);
    unsigned block1Id = app->block1Fbo.getTexture().getTextureId();
    unsigned slotId = fb1DelayLine[40].getTexture().getTextureId();
    {
        StdoutCapture quiet;
        frame();
    }
    EXPECT_EQ(app->block1Fbo.getTexture().getTextureId(), block1Id);
    EXPECT_EQ(fb1DelayLine[40].getTexture().getTextureId(), slotId);
    EXPECT_EQ(at(app->block3Fbo).b, 255);
}

// Framebuffers that cannot be had at the size kept (here one beyond the largest texture, as when
// memory runs out) are allocated at halved sides until they can, said in one line, and drawn.
TEST_F(OutputEngine, FramebuffersThatCannotBeHadAtTheKeptSizeFallBackToHalvedSides) {
    probe(3, "", "0.0, 0.0, 1.0");
    start();
    frame();
    app->processingDim = {float(1 << 20), 180.0f};
    StdoutCapture out;
    app->allocateFbosOrSmaller();
    std::vector<std::string> expected;
    for (int w = 1 << 20, h = 180; w > 16384; w /= 2, h /= 2)
        expected.push_back("[ error ] ofFbo: couldn't allocate a " + std::to_string(w) + " x " + std::to_string(h) +
                           " texture");
    expected.push_back("couldn't allocate the framebuffers at 1048576 x 180 either; going on at 16384 x 2");
    EXPECT_EQ(out.lines(), expected);
    EXPECT_EQ(app->processingDim, (std::array<float, 2>{16384.0f, 2.0f}));
    EXPECT_EQ(app->block3Fbo.getWidth(), 16384.0f);
    EXPECT_EQ(fb1DelayLine[fb1DelayLine.writeSlot()].getHeight(), 2.0f);
    block3QuadTexture.allocate(16384, 2);
    frame();
    EXPECT_EQ(at(app->block3Fbo, 16000, 1).b, 255) << "drawing at the size it could have";
}

// The fit line of an input without a picture at the test's 16:9 processing size.
const char* const kNoPictureLine = "processingAspectRatio = 1.77778, the input has no picture";

// Without a camera and without media files the start fits four inputs that have no picture: each
// says so in one line, and nothing prints a non-number.
TEST_F(OutputEngine, AStartWithoutCameraOrMediaPrintsNoNonNumber) {
    gui->changeProcessingResolution = true;
    StdoutCapture out;
    app->setup();
    app->update();
    EXPECT_EQ(out.text().find("nan"), std::string::npos) << out.text();
    std::vector<std::string> fits;
    for (const std::string& line : out.lines())
        if (line.rfind("processingAspectRatio = ", 0) == 0) fits.push_back(line);
    EXPECT_EQ(fits, std::vector<std::string>(5, kNoPictureLine)) << out.text();
    EXPECT_EQ(app->input1Scaler, 1.0f);
    for (const MediaInput* media : {&app->media1, &app->media2}) {
        EXPECT_EQ(media->scaler, 1.0f);
        EXPECT_EQ(media->crib[0], 0.0f);
        EXPECT_EQ(media->crib[1], 0.0f);
    }
}

TEST_F(OutputEngine, UpdateActsOnTheRequestsInItsOrder) {
    start();
    gui->changeInput1 = 1;
    gui->changeInput2 = 1;
    gui->changeProcessingResolution = true;
    app->input1Scaler = 0.5f;
    app->input1Crib = {3.0f, 4.0f};
    app->input2Scaler = 0.25f;
    StdoutCapture out;
    app->update();
    std::vector<std::string> lines = out.lines();
    // No camera here: each change prints its choice, the camera stays uninitialised, and the
    // grabber says once that there is none. The resolution table is empty in this test, so the
    // custom size is chosen.
    const std::vector<std::string> expected = {"B E G I N changing input 1",
                                               "index = 0",
                                               "selected resolution = 640 x 480",
                                               "[notice ] ofVideoGrabber: no video capture devices found: inputs "
                                               "on a camera stay black",
                                               "F I N I S H E D changing & resizing input1",
                                               "",
                                               "B E G I N changing input 2",
                                               "index = 0",
                                               "selected resolution = 640 x 480",
                                               "F I N I S H E D changing & resizing input2",
                                               "",
                                               "B E G I N changing Processing Resolution",
                                               "reallocating the framebuffers",
                                               "resizing input1 w/in changeProcRes",
                                               kNoPictureLine,  // camera 1, which delivers nothing
                                               "resizing input2 w/in changeProcRes",
                                               kNoPictureLine,  // media input 1, empty here
                                               kNoPictureLine,  // media input 2
                                               "F I N I S H E D changing processing resolution"};
    EXPECT_EQ(out.lines(), expected);
    // Camera 1's fit is recomputed whether or not it is initialised; camera 2's only when it is.
    EXPECT_EQ(app->input1Scaler, 1.0f);
    EXPECT_EQ(app->input1Crib[0], 0.0f);
    EXPECT_EQ(app->input2Scaler, 0.25f);
}

TEST_F(OutputEngine, WindowSizesOutOfRangeAreIgnored) {
    start();
    gui->changeAppWindow = true;
    gui->appXPosition = 0;
    gui->appYPosition = 0;
    for (auto [w, h] : {std::pair{0, 100}, {100, -1}, {65536, 100}, {100, 65536}}) {
        gui->appWidth = w;
        gui->appHeight = h;
        frame();
        EXPECT_EQ(ofGetWindowWidth(), kWindowWidth) << w << " x " << h;
        EXPECT_EQ(ofGetWindowHeight(), kWindowHeight) << w << " x " << h;
    }
}

TEST_F(OutputEngine, PlaceholderShadersCompileAndPassTheBlackInputsThrough) {
    data.copySourceData("shadersGL3");
    start();
    ASSERT_TRUE(app->shader1.isLoaded());
    ASSERT_TRUE(app->shader2.isLoaded());
    ASSERT_TRUE(app->shader3.isLoaded());
    gui->outputSelect = 2;
    for (int f = 0; f < 3; ++f) frame();
    EXPECT_EQ(at(app->block3Fbo), (Rgba{0, 0, 0, 255}));
}

}  // namespace
