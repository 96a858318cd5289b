// The temporary files the store's writes leave behind when the program ends in the middle of one (a
// crash, a kill, a power loss): found and removed at start-up.
#pragma once
#include <string>

// Removes, in "initFiles", "initFiles/backup" and each folder of "presets", the temporary files of
// the program's own form that no running process is still writing: "<name>.json.tmp<pid>" for a pid
// that no longer runs, and "<name>backup.json.tmp" (the backup's form in earlier versions) in
// "initFiles/backup". Any other file is left alone. Prints one line naming what was removed (none
// when nothing was), and one line for each file that could not be removed.
void removeStrayTemporaries();
