// End-to-end test helper: the built program in a temporary folder, driven on the test's X display.
#include "ProgramRunner.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

#ifndef VSYNTH_PROGRAM
#error "VSYNTH_PROGRAM must name the built program"
#endif
#ifndef VSYNTH_SOURCE_DIR
#error "VSYNTH_SOURCE_DIR must name the source tree"
#endif

std::string runCommand(const std::string& command) {
    std::string result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) result += buffer;
    pclose(pipe);
    return result;
}

ProgramRunner::ProgramRunner() {
    std::string pattern = (fs::temp_directory_path() / "vsynth-run-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern + "/";
    data_ = folder_ + "data/";
    fs::create_directories(data_);
    fs::copy_file(VSYNTH_PROGRAM, folder_ + "videosynth");
}

ProgramRunner::~ProgramRunner() {
    if (pid_ > 0 && !status_) {
        kill(pid_, SIGKILL);
        waitForExit(std::chrono::seconds(5));
    }
    if (reader_.joinable()) reader_.join();
    std::error_code error;
    fs::remove_all(folder_, error);
}

void ProgramRunner::copySourceData(const std::string& folder) const {
    if (!fs::exists(fs::path(VSYNTH_SOURCE_DIR) / "data" / folder)) return;
    fs::copy(fs::path(VSYNTH_SOURCE_DIR) / "data" / folder, fs::path(data_) / folder,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

void ProgramRunner::writeData(const std::string& relativePath, const std::string& content) const {
    fs::path target = fs::path(data_) / relativePath;
    fs::create_directories(target.parent_path());
    std::ofstream(target, std::ios::binary) << content;
}

void ProgramRunner::start() {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        std::string program = folder_ + "videosynth";
        if (chdir(folder_.c_str()) != 0) _exit(127);
        for (const auto& [name, value] : env_) setenv(name.c_str(), value.c_str(), 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    outFd_ = fds[0];
    reader_ = std::thread([this] {
        char buffer[4096];
        ssize_t n;
        while ((n = read(outFd_, buffer, sizeof buffer)) > 0) {
            std::lock_guard<std::mutex> lock(mutex_);
            output_.append(buffer, std::size_t(n));
        }
        close(outFd_);
    });
}

std::vector<std::string> ProgramRunner::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> result;
    std::istringstream in(output_);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

bool ProgramRunner::waitForLine(const std::string& contains, std::chrono::milliseconds timeout) const {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        for (const auto& line : lines())
            if (line.find(contains) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

std::vector<std::string> ProgramRunner::waitForWindows(std::size_t n, std::chrono::milliseconds timeout) const {
    auto end = std::chrono::steady_clock::now() + timeout;
    std::vector<std::string> ids;
    while (std::chrono::steady_clock::now() < end) {
        ids.clear();
        std::istringstream in(
            runCommand("xdotool search --onlyvisible --pid " + std::to_string(pid_) + " 2>/dev/null"));
        for (std::string id; std::getline(in, id);)
            if (!id.empty()) ids.push_back(id);
        if (ids.size() >= n) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return ids;
}

ProgramWindows ProgramRunner::startWithWindows(std::chrono::milliseconds timeout) {
    start();
    const std::vector<std::string> ids = waitForWindows(2, timeout);
    if (ids.size() != 2) return {};
    return {ids[0], ids[1]};
}

void ProgramRunner::sendKey(const std::string& window, const std::string& key) const {
    runCommand("xdotool key --window " + window + " " + key + " 2>&1");
}

void ProgramRunner::closeWindow(const std::string& window) const {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = Window(std::stoul(window));
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
}

std::optional<int> ProgramRunner::waitForExit(std::chrono::milliseconds timeout) {
    if (status_) return status_;
    auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            if (reader_.joinable()) reader_.join();
            return status_;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

double ProgramRunner::cpuSeconds() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Fields after the command name (which may hold blanks) start after its closing parenthesis.
    std::size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14 || i == 15) ticks += std::stod(field);
        if (i == 15) break;
    }
    return ticks / double(sysconf(_SC_CLK_TCK));
}
