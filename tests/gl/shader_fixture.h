// Fixture of the shader tests: the real shadersGL3 programs of the data folder drawn on small
// fixture pictures, with the uniform values the output engine computes from a GuiApp, through the
// same applier and feature variants the passes use; the block picture is read back.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GlContextFixture.h"
#include "model/GuiApp.h"
#include "output/Lfo.h"
#include "output/ShaderValues.h"
#include "platform/ofMain.h"

// A colour as three 0..255 channels, for fixture pictures and expectations.
struct Rgb {
    int r, g, b;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c);

// A read-back block picture.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    Rgba at(int x, int y) const { return pixelAt(rgba, width, x, y); }
};

class ShaderPass : public GlContextFixture {
public:
    static constexpr int kW = 64, kH = 32;  // processing size of every test

protected:
    void SetUp() override;

    // Every parameter back at its construction value (the fixture's source choices kept).
    void freshParameters();

    // A fixture picture of the processing size (or w x h), each pixel from f(x, y).
    static void fill(ofTexture& texture, const std::function<Rgb(int, int)>& f, int w = kW, int h = kH);
    static void fillColour(ofTexture& texture, Rgb c, int w = kW, int h = kH) {
        fill(
            texture, [c](int, int) { return c; }, w, h);
    }

    // Pass 1, 2 or 3 drawn with gui's values. Pass 1: channel 1 is `ch1`, channel 2 `ch2`, the
    // quad (the fb1 feedback frame) `feedback`, the previous frame `previous`. Pass 2: its input
    // is `ch1`, the fb2 feedback frame `feedback`, the previous frame `previous`. Pass 3: block 1
    // is `ch1`, block 2 `ch2`. `asLoaded` draws with the program as loaded (every feature in, the
    // uniforms deciding) instead of the variant the engine would select.
    Picture render(int pass, bool asLoaded = false) { return render(pass, program(pass), asLoaded); }
    // The same with another program of the pass's shader file.
    Picture render(int pass, ofShader& shader, bool asLoaded = false);
    // The pixel of a render at (x, y) as Rgb.
    static Rgb rgbAt(const Picture& p, int x, int y);

    // The shader file's program of pass n, loaded once for all tests (its variants kept).
    static ofShader& program(int pass);

    std::shared_ptr<GuiApp> gui = std::make_shared<GuiApp>();
    ofTexture ch1, ch2, feedback, previous;
    ParameterScales scales;
    LfoSines sines{};
    ofFbo target;
};

// Expects every channel of the pixel within `tolerance` of the colour.
::testing::AssertionResult near(const Rgb& actual, const Rgb& expected, int tolerance = 1);
