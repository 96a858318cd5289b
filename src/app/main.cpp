// The program's entry: the start-up and main loop of app/Program.h, with standard output line-buffered.
#include <cstdio>

#include "app/Program.h"

// Ask hybrid-graphics drivers for the discrete graphics processor (read by Windows drivers only).
extern "C" {
__attribute__((visibility("default"))) unsigned long NvOptimusEnablement = 1;
__attribute__((visibility("default"))) int AmdPowerXpressRequestHighPerformance = 1;
}

int main() {
    // Line-buffered, so the program's lines keep their order when its output is piped.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    return runProgram();
}
