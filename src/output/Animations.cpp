// Steps and drawing of the four geometric animations.
#include "output/Animations.h"

#include <cmath>

#include "platform/ofAppRunner.h"
#include "platform/ofColor.h"
#include "platform/ofGraphics.h"
#include "platform/ofMath.h"

namespace {
constexpr float kPi = 3.1415927f;

// Colour components are computed on the 0..255 scale and truncated; they are not clamped.
void setColor(float red, float green, float blue) { ofSetColor(int(red), int(green), int(blue), 255); }

// ofDrawCircle takes a radius, hence the half.
void drawDot(const Septagram::Point& centre, float diameter) { ofDrawCircle(centre[0], centre[1], diameter * 0.5f); }

// Eases the dot towards its target, then moves the target on once the dot has arrived.
template <std::size_t N>
void advanceDot(Septagram::Point& dot, float& progress, int32_t& target, float step, float arrival,
                const std::array<Septagram::Point, N>& path) {
    const Septagram::Point& goal = path[std::size_t(target)];
    // Progress grows on each call until arrival, so the easing fraction rises as the dot nears its
    // target. A dot exactly on the goal adds nothing.
    if (dot[0] != goal[0] || dot[1] != goal[1]) progress += step;
    if (std::hypot(goal[0] - dot[0], goal[1] - dot[1]) < arrival) {
        // The index wraps at the path's own length, 8 for path1 and 7 for path2. Progress restarts
        // at 0, so the next easing step leaves the dot in place and it sets off gently.
        target = (target + 1) % int32_t(N);
        progress = 0.0f;
    }
}

void easeTowards(Septagram::Point& dot, const Septagram::Point& goal, float progress) {
    dot[0] += (goal[0] - dot[0]) * progress;
    dot[1] += (goal[1] - dot[1]) * progress;
}
}  // namespace

void DancingLine::draw() {
    const float W = float(ofGetWindowWidth()), H = float(ofGetWindowHeight());
    // The phases advance by a fixed amount per call, so the speed follows the frame rate. The
    // three unequal steps keep the movements from running in step.
    phaseX += 0.01f;
    phaseY += 0.013f;
    phaseZ += 0.0079f;
    ofPushMatrix();
    // The offset stays within an eighth of the window height on both axes, 90 pixels at a height
    // of 720. The line is symmetric about the local origin, so it turns about its middle.
    ofTranslate(H * 0.125f * std::cos(phaseX), H * 0.125f * std::cos(phaseZ), 0.0f);
    ofRotateZDeg(phaseX);
    ofRotateXDeg(phaseZ);
    ofRotateYDeg(phaseY);
    // Red and blue stay within 117..243 and green within 0..254, so the unclamped conversion stays
    // in range.
    setColor(63.0f * std::sin(phaseZ) + 180.0f, 127.0f * std::sin(phaseX) + 127.0f, 63.0f * std::sin(phaseY) + 180.0f);
    ofDrawLine(W / 16.0f, H / 16.0f, 0.0f, -W / 16.0f, -H / 16.0f, 0.0f);
    ofPopMatrix();
}

void Hypercube::draw() {
    ofNoFill();
    squareAngle += squareAngleRate * 0.1f;
    depthAngle += depthAngleRate * 0.1f;
    size = float(ofGetWindowWidth()) * 0.03125f * scale;

    const float a = size, c = std::cos(squareAngle), s = std::sin(squareAngle);
    // The corners (1, 1), (1, -1), (-1, -1), (-1, 1) rotated by squareAngle.
    const float corners[4][2] = {{c - s, s + c}, {c + s, s - c}, {s - c, -c - s}, {-c - s, c - s}};
    for (int j = 0; j < 8; ++j) {
        // Vertices j and j + 4 share a corner but are half a turn apart in the wave. At depthAngle
        // 0, vertex 0 has k = 0.5 and vertex 4 has k = 1.5, and they trade places as the angle
        // advances.
        const float wave = std::cos(depthAngle + float(j) * kPi / 4.0f);
        const float k = 1.0f - 0.5f * wave;
        vertices[j] = {a * k * corners[j % 4][0], a * k * corners[j % 4][1], a - 0.5f * a * wave};
    }

    colorPhase += 0.01f;
    setColor(127.0f * std::sin(colorPhase) + 127.0f, 192.0f * std::fabs(std::cos(0.2f * colorPhase)),
             127.0f * std::cos(colorPhase / 3.0f) + 127.0f);

    // The rotations build on whatever matrix is current and are still in force when draw returns.
    ofRotateYDeg(-1.5707964f);
    ofRotateZDeg(depthAngle);
    ofRotateXDeg(squareAngle / 3.0f);
    ofRotateXDeg(squareAngle / 5.0f);

    // V(j) as stored, V'(j) with the depth negated.
    auto line = [this](int from, bool fromMirrored, int to, bool toMirrored) {
        const auto& p = vertices[from];
        const auto& q = vertices[to];
        ofDrawLine(p[0], p[1], fromMirrored ? -p[2] : p[2], q[0], q[1], toMirrored ? -q[2] : q[2]);
    };
    // The 8 stored vertices and their depth-negated twins make 16 points, and the five loops join
    // them with 8 + 8 + 8 + 4 + 4 = 32 edges. The modulo closes each ring from vertex 7 back to 0.
    for (int j = 0; j < 8; ++j) line(j, false, (j + 1) % 8, false);
    for (int j = 0; j < 8; ++j) line(j, true, (j + 1) % 8, true);
    for (int j = 0; j < 8; ++j) line(j, false, j, true);
    for (int j = 0; j < 4; ++j) line(j, true, j + 4, true);
    for (int j = 0; j < 4; ++j) line(j, false, j + 4, false);
    ofFill();
}

void Septagram::setup() {
    for (int i = 0; i < 7; ++i) {
        const float angle = float(i) * 2.0f * kPi / 7.0f;
        unitPoints[i] = {std::cos(angle), std::sin(angle)};
    }
    // The radius is taken from the window height at this moment, so the paths keep their size if
    // the window changes later.
    const float r = float(ofGetWindowHeight()) * 0.25f;
    // Steps of 3 modulo 7 trace one star and steps of 2 the other. The first order repeats point 0
    // at its end; when the target wraps from entry 7 to entry 0, the dot is already there and goes
    // on to entry 1 at the next check.
    const int order1[8] = {0, 3, 6, 2, 5, 1, 4, 0};
    const int order2[7] = {0, 2, 4, 6, 1, 3, 5};
    for (int i = 0; i < 8; ++i) path1[i] = {r * unitPoints[order1[i]][0], r * unitPoints[order1[i]][1]};
    for (int i = 0; i < 7; ++i) path2[i] = {r * unitPoints[order2[i]][0], r * unitPoints[order2[i]][1]};
    dot1 = path1[0];
    dot2 = path2[0];
}

void Septagram::draw() {
    // These are references, so the increments persist between frames and the p3 step below uses
    // the phases already advanced.
    float& p0 = colorPhases[0];
    float& p1 = colorPhases[1];
    float& p2 = colorPhases[2];
    float& p3 = colorPhases[3];
    p0 += colorRates[0];
    p1 += colorRates[1];
    p2 += colorRates[2];
    p3 += (std::sin(0.00001f * p1) * p0 - std::sin(0.00001f * p0) * p1) * 0.000125f;
    // The division is done in integers before the conversion: a width of 1000 gives 15, not
    // 15.625.
    const float D = float(ofGetWindowWidth() / 64);

    easeTowards(dot1, path1[std::size_t(dot1Target)], dot1Progress);
    // The two waves add at most 126 to either side of 127, so the hue stays within 1..253 and its
    // complement 255 - h1 is in range as well.
    const float h1 = 63.0f * std::sin(p3 + p0) + 127.0f + 63.0f * std::cos(p1 - p3);
    const float s1 = 63.0f * std::cos(p2) + 190.0f;
    ofSetColor(ofColor::fromHsb(h1, s1, 255.0f));
    drawDot(dot1, D);
    ofSetColor(ofColor::fromHsb(255.0f - h1, s1, 200.0f));
    // Drawn second and 2 smaller in diameter, so a rim 1 pixel wide of the first colour remains
    // visible.
    drawDot(dot1, D - 2.0f);
    // Runs after drawing, so a new target or a larger progress first shows in the next frame.
    advanceDot(dot1, dot1Progress, dot1Target, dot1ProgressStep, arrivalDistance, path1);

    easeTowards(dot2, path2[std::size_t(dot2Target)], dot2Progress);
    const float h2 = 63.0f * std::sin(p3 + p1) + 127.0f - 63.0f * std::cos(p0 - p3);
    const float s2 = 63.0f * std::cos(p2 - p0) + 190.0f;
    ofSetColor(ofColor::fromHsb(h2, s2, 255.0f));
    drawDot(dot2, D);
    ofSetColor(ofColor::fromHsb(255.0f - h2, s2, 200.0f));
    drawDot(dot2, D - 2.0f);
    advanceDot(dot2, dot2Progress, dot2Target, dot2ProgressStep, arrivalDistance, path2);
}

void LissajousBall::draw() {
    const int W = ofGetWindowWidth(), H = ofGetWindowHeight();
    LissajousChannel& c1 = channels[0];
    LissajousChannel& c2 = channels[1];
    LissajousChannel& c3 = channels[2];
    c1.radius += c1.radiusStep;
    c1.phase += c1.phaseStep;
    c2.radius += c2.radiusStep;
    c2.phase += c2.phaseStep;
    c3.radius += c3.radiusStep;
    c3.phase -= c3.phaseStep;  // channel 3 runs backwards

    // The halved sum of two waves keeps X within the radius of channel 1, while Y reaches only
    // half of it.
    const float X = (std::sin(c1.phase - 0.001f * std::sin(0.01f * c2.phase)) + std::cos(c3.phase)) * c1.radius * 0.5f;
    const float Y = std::cos(c1.phase + std::sin(c3.phase) - 0.001f * std::cos(0.01f * c3.phase)) * c1.radius * 0.5f;
    const int halfW = W / 2, halfH = H / 2;
    // The size grows with the distance of X + Y from 0. In a 1280 x 720 window, X + Y = 500 gives
    // 11 + 22 * 500 / 1000 = 22.
    const float S = float(H / 64) + 22.0f * std::fabs((X + Y) / float(halfW + halfH));

    const float redWave = std::sin(c3.phase - 0.00001f * c2.radius * std::cos(c2.phase));
    const float greenWave = std::cos(c2.phase + 0.00001f * c3.radius * std::sin(c3.phase));
    const float blueWave = std::sin(c1.phase - 0.00001f * Y);
    setColor(63.0f * redWave + 190.0f, 127.0f * greenWave + 127.0f, 63.0f * blueWave + 190.0f);
    ofDrawCircle(X, Y, S * 0.5f);
    setColor(255.0f - (190.0f * redWave + 63.0f), 255.0f - (127.0f * greenWave + 127.0f),
             255.0f - (190.0f * blueWave + 63.0f));
    ofDrawCircle(X, Y, (S - 2.0f) * 0.5f);

    // Keeps the phases small so that float steps stay precise. fmod keeps the sign, so a negative
    // phase stays negative.
    for (LissajousChannel& c : channels) c.phase = std::fmod(c.phase, 2.0f * kPi);

    // Restarts compare against the right and lower half-window bounds only.
    if (S + X > float(halfW) || S + Y > float(halfH)) {
        // The radius restarts at the centre but the phase carries on. ofRandomf gives values from
        // -1 to 1, so either step may be negative.
        c1.radius = 0.0f;
        c1.radiusStep = 0.99f * ofRandomf();
        c1.phaseStep = 0.08f * ofRandomf();
    }
    // Channels 2 and 3 are not drawn as balls; their phases and radii shape the position and
    // colours above. Their own positions are tested here only to decide when they restart.
    if (S + c2.radius * std::sin(c2.phase) > float(halfW) || S + c2.radius * std::cos(c2.phase) > float(halfH)) {
        c2.radius = 0.0f;
        c2.radiusStep = 0.8f * ofRandomf();
        c2.phaseStep = 0.09f * ofRandomf();
    }
    if (S + c3.radius * std::sin(c3.phase) > float(halfW) || S + c3.radius * std::cos(c3.phase) > float(halfH)) {
        c3.radius = 0.0f;
        c3.radiusStep = 0.9f * ofRandomf();
        c3.phaseStep = 0.13f * ofRandomf();
    }
}
