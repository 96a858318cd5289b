// A movie's name that is there but is not a regular file (a FIFO, a folder) is reported as not a
// regular file, as a picture's is, and a missing one as missing; the player stays closed either way.
// Among the media tests, not the unit tests: a movie load starts GStreamer, whose start-up memory
// the unit tests' leak check under AddressSanitizer would report.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FifoFile.h"
#include "TempDataFolder.h"
#include "platform/ofVideoPlayer.h"

TEST(MovieFiles, ANameThatIsNoRegularFileSaysSoAndAMissingOneSaysMissing) {
    TempDataFolder data;
    FifoFile fifo(data, "movies/pipe.mp4");
    ASSERT_TRUE(fifo.made());
    std::filesystem::create_directories(data.path() + "movies/folder.mp4");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"movies/pipe.mp4", "it is not a regular file"},
        {"movies/folder.mp4", "it is not a regular file"},
        {"movies/missing.mp4", "no such file"},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path);
        ofVideoPlayer player;
        StdoutCapture out;
        EXPECT_FALSE(player.load(path));
        EXPECT_EQ(out.lines(), std::vector<std::string>{"[ error ] ofVideoPlayer: load(): couldn't load movie \"" +
                                                        path + "\": " + reason});
        EXPECT_FALSE(player.isLoaded());
    }
    EXPECT_FALSE(fifo.blocked()) << "the load opened the FIFO and waited for a writer";
}
