// The four geometric animations that can be drawn into the feedback loops of blocks 1 and 2: the
// hypercube, the dancing line, the septagram and the lissajous ball.
//
// Each record holds its state; draw() advances it by one step and draws it around the current
// origin (the caller moves the origin to the framebuffer's centre). Sizes follow the output
// window's current size (the septagram's star only its size at setup). Colours are drawn
// unclamped, so components beyond 0..255 saturate in the framebuffer. Main thread, GL context current.
#pragma once
#include <array>
#include <cstdint>

struct Hypercube {
    float squareAngle = 0.0f;                        // rotation of the square, radians
    float depthAngle = 0.0f;                         // phase of the eight depth factors, radians
    float size = 0.0f;                               // edge scale in pixels, computed each step
    std::array<std::array<float, 3>, 8> vertices{};  // x, y, z, computed each step
    float colorPhase = 0.0f;
    float scale = 1.0f;
    float squareAngleRate = 0.01f;  // squareAngle grows by this x 0.1 per step
    float depthAngleRate = 0.01f;   // depthAngle grows by this x 0.1 per step

    void draw();
};

struct DancingLine {
    float phaseX = 0.0f, phaseY = 0.0f, phaseZ = 0.0f;

    void draw();
};

struct Septagram {
    using Point = std::array<float, 2>;
    std::array<Point, 7> unitPoints{};  // the seven points on the unit circle
    std::array<Point, 8> path1{};       // the star with step 3, closed back on its first point
    Point dot1{};
    float dot1Progress = 0.0f;
    int32_t dot1Target = 0;  // index into path1
    float dot1ProgressStep = 0.002f;
    float arrivalDistance = 0.125f;  // pixels: closer than this, a dot takes its next target
    std::array<Point, 7> path2{};    // the star with step 2
    Point dot2{};
    float dot2Progress = 0.0f;
    int32_t dot2Target = 0;  // index into path2
    float dot2ProgressStep = 0.00125f;
    std::array<float, 4> colorPhases{0.0f, 0.0f, 0.0f, 0.0f};
    std::array<float, 3> colorRates{0.021257f, 0.083713f, 0.0061237f};

    // Fills the geometry; the star's radius is a quarter of the output window's height now.
    void setup();
    void draw();
};

struct LissajousChannel {
    float phase = 0.0f;
    float radius = 0.0f;
    float radiusStep = 0.0f;
    float phaseStep = 0.0f;
};

struct LissajousBall {
    std::array<LissajousChannel, 3> channels{
        {{0.0f, 0.0f, 0.75f, 0.07f}, {0.0f, 0.0f, 0.55f, 0.08f}, {0.0f, 0.0f, 0.65f, 0.05f}}};

    void draw();
};
