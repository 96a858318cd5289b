// The output frame: setup, the update's request handling (in the order the control window's
// requests are acted on), the key handler, and the draw, pass by pass.
#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>

#include "model/DeviceLists.h"
#include "output/AspectCrib.h"
#include "output/DelayLines.h"
#include "output/ofApp.h"

bool fullscreenToggleRequested = false;

namespace {
constexpr int kMaxWindowSide = 32767;
}  // namespace

ofApp::~ofApp() {
    // The program-wide delay lines and quad texture belong to this application's GL context:
    // release them while it is still current.
    releaseDelayLines();
}

void ofApp::setup() {
    ofSetFrameRate(30);
    ofBackground(0, 255);
    ofHideCursor();
    allocateFbos(processingDim[0], processingDim[1]);
    block3QuadTexture.allocate(int(processingDim[0]), int(processingDim[1]));
    septagram.setup();
    shader1.load("shadersGL3/shader1");
    shader2.load("shadersGL3/shader2");
    shader3.load("shadersGL3/shader3");
    prepareShaderVariants();  // ready before the first frame
    if (variantsOffFrame && variantBuilder.start())
        for (ofShader* shader : {&shader1, &shader2, &shader3}) shader->setVariantBuilder(&variantBuilder);

    media1.scanFolders();
    media1.printFiles();
    media1.loadSelected();
    computeAspectCrib(float(media1.getWidth()), float(media1.getHeight()), processingDim[0], processingDim[1],
                      media1.scaler, media1.crib[0], media1.crib[1]);
    media2.scanFolders();
    media2.index = firstMedia2Index(media2.files.size());
    media2.loadSelected();
    computeAspectCrib(float(media2.getWidth()), float(media2.getHeight()), processingDim[0], processingDim[1],
                      media2.scaler, media2.crib[0], media2.crib[1]);
}

void ofApp::update() {
    if (fullscreenToggleRequested) {
        ofToggleFullscreen();
        fullscreenToggleRequested = false;
    }
    if (gui->fullScreenOutputToggle) ofToggleFullscreen();

    advanceLfoPhases();

    if (gui->changeAppWindow) {
        // A size below 1 is ignored, and so is one beyond what X11 windows can take (a side of
        // 65536 makes the X server refuse the request, which ends the program).
        if (gui->appWidth <= kMaxWindowSide && gui->appHeight <= kMaxWindowSide)
            ofSetWindowShape(gui->appWidth, gui->appHeight);
        ofSetWindowPosition(gui->appXPosition, gui->appYPosition);
    }

    if (gui->changeInput1 == 1) {
        std::cout << "B E G I N changing input 1" << std::endl;
        changeCameraInput(gui->input1DeviceId, gui->input1ResSelect, gui->input1CustomXRes, gui->input1CustomYRes,
                          input1);
        if (input1.isInitialized())
            computeAspectCrib(input1.getWidth(), input1.getHeight(), processingDim[0], processingDim[1], input1Scaler,
                              input1Crib[0], input1Crib[1]);
        std::cout << "F I N I S H E D changing & resizing input1" << std::endl;
    }
    if (gui->changeInput2 == 1) {
        std::cout << std::endl << "B E G I N changing input 2" << std::endl;
        changeCameraInput(gui->input2DeviceId, gui->input2ResSelect, gui->input2CustomXRes, gui->input2CustomYRes,
                          input2);
        if (input2.isInitialized())
            computeAspectCrib(input2.getWidth(), input2.getHeight(), processingDim[0], processingDim[1], input2Scaler,
                              input2Crib[0], input2Crib[1]);
        std::cout << "F I N I S H E D changing & resizing input2" << std::endl << std::endl;
    }

    if (gui->changeProcessingResolution)
        changeProcessingResolution();
    else
        refusedProcessingSize.reset();

    if (input1.isInitialized()) input1.update();
    if (input2.isInitialized()) input2.update();

    if (gui->rescanMediaFolders) {
        media1.scanFolders();
        media2.scanFolders();
    }
    reloadMedia(media1, gui->media1Index, gui->media1Volume, gui->media1Mute, gui->reloadMedia1, "media1Setup running");
    reloadMedia(media2, gui->media2Index, gui->media2Volume, gui->media2Mute, gui->reloadMedia2, "media2Setup running");
}

// The processing-resolution request. A size that cannot be allocated is refused in one line (once
// while the request stays raised) and the engine runs on at its old size.
void ofApp::changeProcessingResolution() {
    const int w = gui->processingXRes, h = gui->processingYRes;
    const std::array<float, 2> old = processingDim;
    std::string reason;
    if (!processingSizeAllowed(w, h, ofGetMaxFramebufferSize(), reason)) {
        if (refusedProcessingSize != std::array<int, 2>{w, h})
            std::cout << "processing resolution " << w << " x " << h << " refused: " << reason << "; keeping "
                      << int(old[0]) << " x " << int(old[1]) << std::endl;
        refusedProcessingSize = {w, h};
        return;
    }
    refusedProcessingSize.reset();
    std::cout << "B E G I N changing Processing Resolution" << std::endl;
    processingDim = {float(w), float(h)};
    std::cout << "reallocating the framebuffers" << std::endl;
    if (!allocateFbos(processingDim[0], processingDim[1])) {
        std::cout << "couldn't allocate the framebuffers at " << w << " x " << h << "; keeping " << int(old[0]) << " x "
                  << int(old[1]) << std::endl;
        processingDim = old;
        allocateFbosOrSmaller();
    }
    std::cout << "resizing input1 w/in changeProcRes" << std::endl;
    computeAspectCrib(input1.getWidth(), input1.getHeight(), processingDim[0], processingDim[1], input1Scaler,
                      input1Crib[0], input1Crib[1]);
    std::cout << "resizing input2 w/in changeProcRes" << std::endl;
    if (input2.isInitialized())
        computeAspectCrib(input2.getWidth(), input2.getHeight(), processingDim[0], processingDim[1], input2Scaler,
                          input2Crib[0], input2Crib[1]);
    // The media inputs were fitted to the size at their load; the new frame needs a new fit.
    for (MediaInput* media : {&media1, &media2})
        computeAspectCrib(float(media->getWidth()), float(media->getHeight()), processingDim[0], processingDim[1],
                          media->scaler, media->crib[0], media->crib[1]);
    std::cout << "F I N I S H E D changing processing resolution" << std::endl;
    block3QuadTexture.clear();
    block3QuadTexture.allocate(int(processingDim[0]), int(processingDim[1]));
    parameterScales.setSizeDependent(processingDim[0], processingDim[1]);
}

// The framebuffers at the processing size or, when memory cannot hold them, at the largest size
// of halved sides that it can (said in one line): the engine goes on at a size it has.
void ofApp::allocateFbosOrSmaller() {
    const std::array<float, 2> wanted = processingDim;
    while (!allocateFbos(processingDim[0], processingDim[1]) && (processingDim[0] > 1.0f || processingDim[1] > 1.0f))
        processingDim = {std::max(1.0f, std::floor(processingDim[0] / 2.0f)),
                         std::max(1.0f, std::floor(processingDim[1] / 2.0f))};
    if (processingDim != wanted)
        std::cout << "couldn't allocate the framebuffers at " << int(wanted[0]) << " x " << int(wanted[1])
                  << " either; going on at " << int(processingDim[0]) << " x " << int(processingDim[1]) << std::endl;
}

// The update's work for one media input: a reload on request, then the volume (0 while the
// control window's mute box is ticked) and, for a movie, the player's volume, speed and update.
void ofApp::reloadMedia(MediaInput& media, int index, float volume, bool muted, bool reload, const char* banner) {
    if (reload) {
        std::cout << std::endl << banner << std::endl;
        media.index = index;
        media.loadSelected();
        computeAspectCrib(float(media.getWidth()), float(media.getHeight()), processingDim[0], processingDim[1],
                          media.scaler, media.crib[0], media.crib[1]);
        std::cout << std::endl;
    }
    media.update(volume, muted);
}

void ofApp::keyPressed(int key) {
    if (key == 'f') fullscreenToggleRequested = !fullscreenToggleRequested;
}

void ofApp::draw() {
    computeShaderValues();  // every value of the three passes, first
    drawPass1();            // block 1, with the fb1 animations
    drawPass2();            // block 2, with the fb2 animations
    drawPass3();            // block 3
    drawOutput();           // the selected block, or all three
    endFrame();             // delay-line write, index advance, clears
}
