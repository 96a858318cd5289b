// The demo media shipped in the data folder: listed in the order the media inputs use, and every
// file loads with a picture, so a new user's "media player 1" shows the moving demo movie.
#include <gtest/gtest.h>

#include "TempDataFolder.h"
#include "output/MediaInput.h"
#include "platform/ofFileUtils.h"

namespace {

TEST(DemoData, EveryShippedMediaFileLoadsWithAPictureAndTheMovieComesFirst) {
    const std::string previous = ofGetDataPathRoot();
    ofSetDataPathRoot(std::string(VSYNTH_SOURCE_DIR) + "/data");
    MediaInput media;
    {
        StdoutCapture quiet;
        media.scanFolders();
    }
    ASSERT_FALSE(media.files.empty());
    EXPECT_EQ(ofFile(media.files[0]).getExtension(), "mp4");
    for (std::size_t i = 0; i < media.files.size(); ++i) {
        SCOPED_TRACE(media.files[i]);
        media.index = int(i);
        StdoutCapture out;
        media.loadSelected();
        for (const std::string& line : out.lines()) EXPECT_EQ(line.find("error"), std::string::npos) << line;
        EXPECT_GT(media.getWidth(), 0);
        EXPECT_GT(media.getHeight(), 0);
    }
    ofSetDataPathRoot(previous);
}

}  // namespace
