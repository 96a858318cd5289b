// The folder listing, the media list and a media input's file list: which files, in which order,
// with which printed lines; and what a load does with names it does not accept.
#include <gtest/gtest.h>

#include "TempDataFolder.h"
#include "model/DeviceLists.h"
#include "output/MediaInput.h"

namespace {

using Lines = std::vector<std::string>;

class MediaLists : public ::testing::Test {
protected:
    TempDataFolder data;
    void touch(std::initializer_list<const char*> paths) {
        for (const char* path : paths) data.write(path, "x");
    }
};

TEST_F(MediaLists, ListDirectoryPrintsFolderCountAndEveryPathInNaturalOrder) {
    touch({"movies/10.mp4", "movies/2.mp4", "movies/1.mp4", "movies/notes.txt"});
    StdoutCapture out;
    Lines paths = listDirectory("movies/", "mp4");
    EXPECT_EQ(paths, (Lines{"movies/1.mp4", "movies/2.mp4", "movies/10.mp4"}));
    EXPECT_EQ(out.lines(),
              (Lines{"looking in directory movies/", "size of directory is 3",
                     "added movies/1.mp4into vector as movies/1.mp4", "added movies/2.mp4into vector as movies/2.mp4",
                     "added movies/10.mp4into vector as movies/10.mp4"}));
}

// Names that are not plain integers compare by character codes: upper case first, "01" and "1a"
// as text; the extension test ignores case.
TEST_F(MediaLists, ListDirectorySortsByCharacterCodesAndMatchesExtensionsWhateverTheirCase) {
    struct Case {
        std::vector<const char*> files;
        const char* extension;
        Lines expected;
    };
    const Case cases[] = {
        {{"images/a.png", "images/B.png"}, "png", {"images/B.png", "images/a.png"}},
        {{"images/c.JPG", "images/a.jpg", "images/b.jpeg", "images/d.Jpg"},
         "jpg",
         {"images/a.jpg", "images/c.JPG", "images/d.Jpg"}},
        {{"movies/clip.Mp4", "movies/Zed.mp4", "movies/3.mp4"},
         "mp4",
         {"movies/3.mp4", "movies/Zed.mp4", "movies/clip.Mp4"}},
    };
    for (const Case& c : cases) {
        TempDataFolder fresh;
        for (const char* f : c.files) fresh.write(f, "x");
        std::string folder = std::string(c.expected.front()).substr(0, 7);
        StdoutCapture out;
        EXPECT_EQ(listDirectory(folder, c.extension), c.expected) << folder << " " << c.extension;
    }
}

TEST_F(MediaLists, AMissingFolderListsNothingButStillPrintsItsTwoLines) {
    StdoutCapture out;
    EXPECT_TRUE(listDirectory("movies/", "mp4").empty());
    EXPECT_EQ(out.lines(), (Lines{"looking in directory movies/", "size of directory is 0"}));
}

// The control window's list and a media input's list come from the same three listings.
TEST_F(MediaLists, MediaListHoldsMoviesThenJpgThenPngImages) {
    touch({"images/b.png", "images/a.jpg", "images/c.JPG", "movies/m.mp4", "images/x.jpeg", "images/z.gif"});
    StdoutCapture out;
    const Lines expected{"movies/m.mp4", "images/a.jpg", "images/c.JPG", "images/b.png"};
    EXPECT_EQ(listMediaFiles(), expected);
    EXPECT_EQ(out.lines(), (Lines{"looking in directory movies/", "size of directory is 1",
                                  "added movies/m.mp4into vector as movies/m.mp4", "looking in directory images/",
                                  "size of directory is 2", "added images/a.jpginto vector as images/a.jpg",
                                  "added images/c.JPGinto vector as images/c.JPG", "looking in directory images/",
                                  "size of directory is 1", "added images/b.pnginto vector as images/b.png"}));

    MediaInput media;
    media.index = 2;
    media.mediaType = 1;
    media.scanFolders();
    EXPECT_EQ(media.files, expected);
    EXPECT_EQ(media.index, 2);  // the scan leaves the choice and the loaded medium alone
    EXPECT_EQ(media.mediaType, 1);
}

TEST_F(MediaLists, PrintFilesNumbersEveryEntryFromZero) {
    MediaInput media;
    media.files = {"movies/m.mp4", "images/a.png"};
    StdoutCapture out;
    media.printFiles();
    EXPECT_EQ(out.lines(), (Lines{"files[0] = movies/m.mp4", "files[1] = images/a.png"}));
}

// Names the scan lists but the load does not accept: only the extension line, nothing loaded.
TEST_F(MediaLists, LoadSelectedOnlyReportsExtensionsItDoesNotAccept) {
    struct Case {
        const char* path;
        const char* line;
    };
    // Mixed-case spellings of the accepted extensions are accepted (the media tests load them).
    for (const Case& c : {Case{"movies/clip.mov", "movies/clip.mov has extenstion mov"},
                          Case{"images/photo.gif", "images/photo.gif has extenstion gif"},
                          Case{"images/noextension", "images/noextension has extenstion "}}) {
        MediaInput media;
        media.files = {c.path};
        media.mediaType = 1;
        StdoutCapture out;
        media.loadSelected();
        EXPECT_EQ(out.lines(), Lines{c.line});
        EXPECT_EQ(media.mediaType, 1);
        EXPECT_FALSE(media.player.isLoaded());
        EXPECT_FALSE(media.image.isAllocated());
    }
}

TEST_F(MediaLists, LoadSelectedWithAnEmptyListOrAnIndexPastItsEndLoadsNothing) {
    MediaInput media;
    {
        StdoutCapture out;
        media.loadSelected();
        EXPECT_TRUE(out.lines().empty());
    }
    media.files = {"images/a.png"};
    media.index = 1;  // the folder lost a file since the control window's scan
    StdoutCapture out;
    media.loadSelected();
    EXPECT_EQ(out.lines(), Lines{"media index 1 is not in the list of 1 files"});
    EXPECT_EQ(media.getWidth(), 0);
    EXPECT_EQ(media.getHeight(), 0);
}

}  // namespace
