// SIGTERM, SIGINT and SIGHUP sent to the running program under Xvfb: each ends it as Escape does,
// with status 0 and one line naming the signal, and one that comes while a save is writing its
// file lets the save finish first (held up here on a FIFO put where the save's temporary file goes,
// read by the test once the signal is sent): the slot's file stays whole and no temporary file is
// left. At start the program removes the temporary files of its own form an earlier run left. The
// program runs as a user's shell starts it, no signal ignored or blocked, so that one without a
// handler of its own would end at the signal here as it does for a user: the runner starts it so
// from a test process that ignores and blocks signals, and the test display's script starts its
// command so from the background of a script.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "E2eTools.h"
#include "MirroredClicks.h"
#include "ProgramRunner.h"
#include "TempDataFolder.h"
#include "UiHarness.h"
#include "platform/ofJson.h"

using gui::ItemKind;
using namespace std::chrono_literals;

namespace {

std::string signalLine(const std::string& name) {
    return "[notice ] ofAppGLFWWindow: received " + name + "; the program ends";
}

int count(const std::vector<std::string>& lines, const std::string& line) {
    return int(std::count(lines.begin(), lines.end(), line));
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The id of a process that has ended (reaped, so no process of that id runs until it is reused).
std::string endedPid() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return std::to_string(child);
}

// A signal mask field ("SigIgn", "ShdPnd", ...) of a process's status; 0 once the process is gone.
unsigned long long signalMask(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0) return std::stoull(line.substr(field.size() + 1), nullptr, 16);
    return 0;
}

unsigned long long bitOf(int signal) { return 1ull << (signal - 1); }

// What a job in the background of a script starts with ignored, and what a test's thread may hold
// blocked: a process the test starts must inherit neither.
const unsigned long long kIgnoredByParent = bitOf(SIGINT) | bitOf(SIGQUIT);
const unsigned long long kBlockedByParent = bitOf(SIGTERM) | bitOf(SIGINT) | bitOf(SIGHUP) | bitOf(SIGQUIT);

// While it lives, the test process ignores the signals of kIgnoredByParent and its thread blocks
// those of kBlockedByParent.
class IgnoringAndBlocking {
public:
    IgnoringAndBlocking() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGINT, &ignore, &interrupt_);
        sigaction(SIGQUIT, &ignore, &quit_);
        sigset_t blocked;
        sigemptyset(&blocked);
        for (int number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaddset(&blocked, number);
        pthread_sigmask(SIG_BLOCK, &blocked, &mask_);
    }
    ~IgnoringAndBlocking() {
        pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
        sigaction(SIGINT, &interrupt_, nullptr);
        sigaction(SIGQUIT, &quit_, nullptr);
    }
    IgnoringAndBlocking(const IgnoringAndBlocking&) = delete;
    IgnoringAndBlocking& operator=(const IgnoringAndBlocking&) = delete;

private:
    struct sigaction interrupt_ {};
    struct sigaction quit_ {};
    sigset_t mask_{};
};

// Reads a FIFO to its end (its writer closed it); false when that takes longer than the timeout.
bool readToEnd(const std::string& fifo, std::string& text, std::chrono::milliseconds timeout) {
    const int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    const auto end = std::chrono::steady_clock::now() + timeout;
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() < end) {
        pollfd in{fd, POLLIN, 0};
        if (poll(&in, 1, 100) <= 0) continue;
        char buffer[4096];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) text.append(buffer, std::size_t(n));
        ended = n == 0;
    }
    close(fd);
    return ended;
}

}  // namespace

TEST(EndSignals, EachEndsTheProgramAsEscapeDoesWithStatusZeroAndOneLine) {
    const std::pair<int, const char*> signals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
    for (const auto& [number, name] : signals) {
        SCOPED_TRACE(name);
        ProgramRunner program;
        program.copySourceData("shadersGL3");
        // Left by an earlier run: a save's temporary file, beside files of other forms.
        const std::string stray = "presets/mine/slot_5_x.json.tmp" + endedPid();
        program.writeData(stray, "{\"half");
        program.writeData("presets/mine/notes.tmp1", "mine");
        ProgramWindows windows;
        {
            const IgnoringAndBlocking parent;
            windows = program.startWithWindows(60s);
        }
        ASSERT_FALSE(windows.control.empty()) << "the program did not open its two windows";
        // Started as a user's shell starts it, whatever its parent ignores or blocks: an interrupt
        // or a quit from the terminal is not ignored, and no signal that ends it is held back. (A
        // thread that starts another blocks every signal for that moment, so the main thread's
        // mask is waited on.)
        EXPECT_EQ(signalMask(program.pid(), "SigIgn") & kIgnoredByParent, 0u)
            << "the program runs with SIGINT or SIGQUIT ignored";
        ASSERT_TRUE(waitFor([&] { return (signalMask(program.pid(), "SigBlk") & kBlockedByParent) == 0; }, 60s))
            << "the program's main thread kept SIGTERM, SIGINT, SIGHUP or SIGQUIT blocked for 60 s";
        {
            WindowFrames frames(windows.control);
            ASSERT_TRUE(frames.waitForFrames(3, 60s)) << "the control window drew no frames";
        }
        ASSERT_EQ(kill(program.pid(), number), 0);
        const auto status = program.waitForExit(60s);
        ASSERT_TRUE(status.has_value()) << "the program still ran 60 s after " << name;
        EXPECT_EQ(*status, 0) << "exit status (128 + n for signal n)";
        const std::vector<std::string> lines = program.lines();
        EXPECT_EQ(count(lines, signalLine(name)), 1) << "one line for the signal";
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), signalLine(name));
        EXPECT_EQ(count(lines, "removed 1 temporary file left by an earlier run: \"" + stray + "\""), 1);
        EXPECT_FALSE(std::filesystem::exists(program.data() + stray));
        EXPECT_TRUE(std::filesystem::exists(program.data() + "presets/mine/notes.tmp1"));
    }
}

// The test display's script starts its command in the background, where a script's jobs start
// with SIGINT and SIGQUIT ignored, here from a parent that ignores them too: the command starts
// with every signal at its default action.
TEST(EndSignals, TheTestDisplayScriptStartsItsCommandWithNoSignalIgnored) {
    const std::string script = std::string(VSYNTH_SOURCE_DIR) + "/tests/support/own-display.sh";
    const std::string shown =
        runCommand("trap '' INT QUIT; exec '" + script + "' grep '^SigIgn:' /proc/self/status", 120s);
    ASSERT_EQ(shown.rfind("SigIgn:", 0), 0u) << "the script's command printed: " << shown;
    EXPECT_EQ(std::stoull(shown.substr(7), nullptr, 16), 0u) << "the command started with signals ignored: " << shown;
}

TEST(EndSignals, ASigtermDuringASaveLetsTheSaveEndAndLeavesTheSlotsFileWholeAndNoTemporary) {
    ASSERT_TRUE(hasScreenTools()) << "needs xdotool and ImageMagick (import, convert)";
    TempDataFolder mirrorData;
    ProgramRunner program;
    makeSaveData(mirrorData, program, 1280, 1000);
    program.copySourceData("shadersGL3");
    const std::string slot = program.data() + "presets/mine/slot_5_x.json";
    const std::string before = fileText(slot);
    const ProgramWindows windows = program.startWithWindows(60s);
    ASSERT_FALSE(windows.control.empty()) << "the program did not open its two windows";
    ASSERT_TRUE(program.waitForLine("loading from presets/0live/slot_0_start.json", 60s));
    UiHarness mirror(1280, 1000);
    loadAtStart(mirror);
    MirroredClicks clicks(mirror, windows.control);
    ASSERT_TRUE(waitForWindowSize(windows.control, 1280, 1000, 60s));

    // The save dialog up to its confirmation: the start preset over "x" in slot 5 of "mine".
    clicks.click(ItemKind::Button, "save preset ##newPresets");
    clicks.click(ItemKind::InputText, "rename ##newPresets", "save preset ##newPresets");
    clicks.type("x");
    clicks.click(ItemKind::Button, "choose preset slot ##button", "save preset ##newPresets");
    clicks.click(ItemKind::Selectable, "slot 5:-- x", "choose preset slot ##newPresets");
    clicks.click(ItemKind::Button, "ok ##newPresets", "save preset ##newPresets");

    // The save's temporary file is a FIFO: its writer waits in the open until the test reads.
    const std::string fifo = slot + ".tmp" + std::to_string(program.pid());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const gui::DrawnItem confirm = clicks.itemOf(ItemKind::Button, "ok! ##confirmSave", "confirm save ##newPresets");
    const std::string at = std::to_string(int((confirm.min.x + confirm.max.x) / 2)) + " " +
                           std::to_string(int((confirm.min.y + confirm.max.y) / 2));
    {
        WindowFrames frames(windows.control);
        runCommand("xdotool windowraise " + windows.control + " windowfocus " + windows.control +
                   " mousemove --window " + windows.control + " " + at);
        ASSERT_TRUE(frames.waitForFrames(5, 60s)) << "no frames after the pointer moved onto the confirmation";
    }
    // No wait for frames after this click: the frame that takes it is held up in the save.
    runCommand("xdotool click 1");
    ASSERT_TRUE(program.waitForLine("saving to presets/mine/slot_5_x.json, directory no: 1, slot no : 5", 60s));

    ASSERT_EQ(kill(program.pid(), SIGTERM), 0);
    // Once the signal is no longer pending it has been taken; the save is still held up on the FIFO.
    EXPECT_TRUE(waitFor([&] { return (signalMask(program.pid(), "ShdPnd") & bitOf(SIGTERM)) == 0; }, 60s))
        << "the program had not taken SIGTERM within 60 s";
    EXPECT_TRUE(program.running()) << "the program ended in the middle of the save";
    std::string written;
    EXPECT_TRUE(readToEnd(fifo, written, 60s)) << "the save wrote no whole file into the FIFO";
    EXPECT_TRUE(ofJson::accept(written)) << "the save went on after the signal and wrote a whole document";

    const auto status = program.waitForExit(60s);
    ASSERT_TRUE(status.has_value()) << "the program still ran 60 s after SIGTERM";
    EXPECT_EQ(*status, 0) << "exit status (128 + n for signal n)";
    const std::vector<std::string> lines = program.lines();
    EXPECT_EQ(count(lines, signalLine("SIGTERM")), 1);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), signalLine("SIGTERM"));
    EXPECT_EQ(fileText(slot), before) << "the slot's file as it was (the save into a FIFO cannot be synced)";
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(program.data() + "presets/mine"))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, std::set<std::string>{"slot_5_x.json"}) << "a temporary file was left beside the slot's file";
    std::filesystem::remove(fifo);
}
