// Macro assignments: clearing every macro's selections.
#include "model/GuiApp.h"

void GuiApp::clearMacroAssignments() {
    for (Macro& macro : macros) macro.selections.fill(0);
}
