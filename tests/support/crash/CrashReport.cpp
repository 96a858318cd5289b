// Linked into every test program: a test program that crashes (a segmentation fault, a bus error,
// an abort) writes its stack to standard error before it ends as it would have, so a crash seen
// once on a busy machine names where it happened. Installed only where nothing else handles the
// signal (the sanitizers print their own reports).
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <initializer_list>

namespace {
// Standard error as the test program was started with: tests that capture standard error (to read
// GLib's warnings) would otherwise swallow the report.
int reportFd = STDERR_FILENO;

void writeText(const char* text) {
    const ssize_t ignored = write(reportFd, text, strlen(text));
    (void)ignored;
}

void reportCrash(int signal) {
    writeText("\n*** the test program received ");
    writeText(strsignal(signal));  // the table is static; strsignal only reads it
    writeText("; its stack:\n");
    void* frames[64];
    backtrace_symbols_fd(frames, backtrace(frames, 64), reportFd);
    // SA_RESETHAND has put the default action back: the signal ends the program as before.
    raise(signal);
}

struct CrashReport {
    CrashReport() {
        const int saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 100);
        if (saved >= 0) reportFd = saved;
        // backtrace() loads libgcc on its first call, which a signal handler must not be the first to do.
        void* frame[1];
        backtrace(frame, 1);
        static char alternate[64 * 1024];  // a stack overflow still gets its report
        stack_t stack{};
        stack.ss_sp = alternate;
        stack.ss_size = sizeof alternate;
        sigaltstack(&stack, nullptr);
        for (int signal : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL}) {
            struct sigaction current {};
            if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
            struct sigaction report {};
            report.sa_handler = reportCrash;
            report.sa_flags = SA_RESETHAND | SA_ONSTACK;
            sigemptyset(&report.sa_mask);
            sigaction(signal, &report, nullptr);
        }
    }
} crashReport;
}  // namespace
