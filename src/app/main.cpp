// The program's entry: the start-up and main loop of app/Program.h, with standard output line-buffered
// and a write past a file-size limit failing instead of ending the program.
#include <malloc.h>

#include <csignal>
#include <cstdio>

#include "app/Program.h"

// Ask hybrid-graphics drivers for the discrete graphics processor (read by Windows drivers only).
extern "C" {
__attribute__((visibility("default"))) unsigned long NvOptimusEnablement = 1;
__attribute__((visibility("default"))) int AmdPowerXpressRequestHighPerformance = 1;
}

int main() {
    // At most four malloc arenas. glibc gives each thread that meets a busy arena one of its own, up
    // to eight per core, and each reserves 64 MB of address space: with the program's threads (the
    // movies', the camera's, the software renderer's) that came to about 1.9 GB, so that under a
    // limit on the address space a thread or a small allocation outside the framebuffers failed
    // where the framebuffers' own fallbacks would have gone on.
    mallopt(M_ARENA_MAX, 4);
    // Line-buffered, so the program's lines keep their order when its output is piped.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Under a limit on the size of files (ulimit -f), a write past it raises SIGXFSZ, which ends the
    // program without a word. Ignored, the write fails with EFBIG instead: a save says so in one line
    // and keeps the old file, and a library that cannot size its file goes on as it does on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    return runProgram();
}
