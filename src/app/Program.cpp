// The program's start-up and main loop: two OpenGL 3.2 windows, the output application linked to
// the control application, the control window set up first, then the main loop.
#include "app/Program.h"

#include <iostream>
#include <memory>

#include "model/GuiApp.h"
#include "output/ofApp.h"
#include "platform/ofMain.h"

ofGLFWWindowSettings programWindowSettings() {
    ofGLFWWindowSettings settings;
    settings.setGLVersion(3, 2);
    settings.numSamples = 4;
    settings.depthBits = 24;
    settings.decorated = true;
    settings.resizable = true;
    return settings;
}

int runProgram(const ProgramStarted& started) {
    // Every file the program reads lies in the data folder: without it every shader, movie, preset
    // and start-up file would be reported missing one by one, none naming the folder looked for.
    if (!ofDirectory(ofGetDataPathRoot()).exists()) {
        ofLogError() << "the data folder \"" << ofPrintable(ofGetDataPathRoot()) << "\""
                     << " does not exist (it is looked for beside the program); the program ends";
        return 1;
    }
    ofGLFWWindowSettings settings = programWindowSettings();
    std::cout << "using gl version 3.2" << std::endl;

    settings.setSize(1280, 720);
    settings.setPosition(1280, 10);
    ofWindowPtr outputWindow = ofCreateWindow(settings);

    settings.setSize(1280, 720);
    settings.setPosition(0, 10);
    ofWindowPtr controlWindow = ofCreateWindow(settings);
    if (!outputWindow || !controlWindow) return 1;

    auto mainApp = std::make_shared<ofApp>();
    mainApp->variantsOffFrame = true;  // so that a change of features does not hold the output back
    auto guiApp = std::make_shared<GuiApp>();
    mainApp->gui = guiApp;

    ofRunApp(controlWindow, guiApp);
    ofRunApp(outputWindow, mainApp);
    if (started) started(*guiApp, *mainApp);
    ofRunMainLoop();
    return 0;
}
