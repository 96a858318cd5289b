// The program without its data folder: one line naming the folder it looked for, no window, and
// an error status, instead of a line for every file it would have read from it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "ProgramRunner.h"

using namespace std::chrono_literals;

TEST(DataFolder, AMissingDataFolderIsNamedInOneLineAndTheProgramEnds) {
    ProgramRunner program;
    std::filesystem::remove_all(program.data());
    program.start();
    const auto status = program.waitForExit(60s);
    ASSERT_TRUE(status.has_value()) << "the program still ran 60 s after its start without a data folder";
    EXPECT_EQ(*status, 1);
    EXPECT_EQ(program.lines(),
              std::vector<std::string>{"[ error ] the data folder \"" + program.data() +
                                       "\" does not exist (it is looked for beside the program); the program ends"});
}
