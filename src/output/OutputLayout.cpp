// The output layout as data, and ofApp's fitted draws.
#include "output/OutputLayout.h"

#include "output/DelayLines.h"
#include "output/ofApp.h"

// The height decides the fit: the picture takes the full box height and its width follows from fw
// / fh. A 1280 x 720 picture in a 1024 x 768 box is drawn 1365.3 wide at x - 170.7, so it
// overhangs both sides; a narrower one leaves equal margins. fh must not be 0, because it is a
// divisor.
LayoutDraw fitToBox(int block, float fw, float fh, float bw, float bh, int x, int y) {
    LayoutDraw d;
    d.block = block;
    d.boxX = x;
    d.boxY = y;
    d.boxWidth = bw;
    d.boxHeight = bh;
    float drawnWidth = fw / fh * bh;
    d.x = (bw - drawnWidth) * 0.5f + float(x);
    d.y = float(y);
    d.width = drawnWidth;
    d.height = bh;
    return d;
}

OutputLayout computeOutputLayout(int outputSelect, int windowWidth, int windowHeight, float blockWidth,
                                 float blockHeight) {
    OutputLayout layout;
    const float W = float(windowWidth), H = float(windowHeight);
    switch (outputSelect) {
        case 0:
        case 1:
        case 2:
            layout.draws[layout.count++] = fitToBox(outputSelect + 1, blockWidth, blockHeight, W, H, 0, 0);
            break;
        case 3: {
            // Integer halves and quarters keep the box corners on whole pixels: a window 1281 wide
            // gives boxes 640 wide, with block 3 from 320 to 960.
            const int halfW = windowWidth / 2, halfH = windowHeight / 2, quarterW = windowWidth / 4;
            const float bw = float(halfW), bh = float(halfH);
            // Order matters when pictures are wider than their boxes: block 1 then draws over
            // block 2's overhang at the middle.
            layout.draws[layout.count++] = fitToBox(2, blockWidth, blockHeight, bw, bh, halfW, 0);
            layout.draws[layout.count++] = fitToBox(1, blockWidth, blockHeight, bw, bh, 0, 0);
            layout.draws[layout.count++] = fitToBox(3, blockWidth, blockHeight, bw, bh, quarterW, halfH);
            break;
        }
        default:
            break;
    }
    return layout;
}

void ofApp::drawFboFitted(const ofFbo& fbo, float boxWidth, float boxHeight) {
    drawFboInBox(fbo, boxWidth, boxHeight, 0, 0);
}

void ofApp::drawFboInBox(const ofFbo& fbo, float boxWidth, float boxHeight, int x, int y) {
    // Guards the division by the height in fitToBox.
    if (fbo.getHeight() <= 0.0f) return;
    LayoutDraw d = fitToBox(0, fbo.getWidth(), fbo.getHeight(), boxWidth, boxHeight, x, y);
    fbo.draw(d.x, d.y, d.width, d.height);
}

void ofApp::drawOutput() {
    ofSetColor(255);  // the output shows the block pictures untinted
    OutputLayout layout = computeOutputLayout(gui->outputSelect, ofGetWindowWidth(), ofGetWindowHeight(),
                                              processingDim[0], processingDim[1]);
    // Blocks 1 and 2 are the pictures drawn into the delay slots this frame writes.
    const ofFbo* blocks[4] = {nullptr, &fb1DelayLine.writeFrame(), &fb2DelayLine.writeFrame(), &block3Fbo};
    for (int n = 0; n < layout.count; ++n) {
        // Only the block number and the box are used here; drawFboInBox fits again from the
        // framebuffer's own size.
        const LayoutDraw& d = layout.draws[n];
        drawFboInBox(*blocks[d.block], d.boxWidth, d.boxHeight, d.boxX, d.boxY);
    }
}
