// Choices that only the control frame needs: they live for the run, outside GuiApp, and are stored
// in no file.
#pragma once

namespace gui {

struct ControlFrameState {
    int outputSelectChoice = 2;  // item of "##what gets drawn"; copied into outputSelect every frame
    int currentBlockTab = 1;     // block tab drawn last (1..3); chooses the next frame's background
    int openTreeNode = -1;       // the one tree node (0..39) whose panel is drawn
    int closeTreeNode = -1;      // a node to close the next time it is drawn; -1 for none
};

// The control frame's state for this run.
ControlFrameState& controlFrameState();

}  // namespace gui
