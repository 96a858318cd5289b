// The signal dispositions a user's shell gives a program it starts: every signal taken by its
// default action (none ignored) and none blocked. A process started in the background of a
// script inherits SIGINT and SIGQUIT ignored, and a test process may block signals for its own
// threads; a program started from a test should not, or a program that forgot a handler of its own
// would ignore Ctrl-C under test while it ends for a user.
#pragma once
#include <signal.h>

// Called in a forked child just before execve: only async-signal-safe calls (sigaction,
// sigprocmask). Handlers are reset by execve anyway; ignored signals and the mask are not.
inline void useShellSignals() {
    for (int number = 1; number < NSIG; ++number) {
        struct sigaction now {};
        if (sigaction(number, nullptr, &now) != 0 || now.sa_handler != SIG_IGN) continue;
        struct sigaction plain {};
        plain.sa_handler = SIG_DFL;
        sigemptyset(&plain.sa_mask);
        sigaction(number, &plain, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}
