// POSIX: whether a standard stream is a terminal.
#include "platform/terminal.h"

#include <csignal>
#include <unistd.h>

namespace platform {
namespace {

// Detects terminals and turns SIGINT into a flag that take_interrupt reads and clears.
volatile std::sig_atomic_t interrupted = 0;

extern "C" void note_interrupt(int) {
    // A second SIGINT before the flag is taken ends the process with 128 + 2; _exit may be called
    // in a handler.
    if (interrupted) {
        ::_exit(130);
    }
    interrupted = 1;
}

} // namespace

bool is_terminal(std::FILE* stream) {
    return ::isatty(::fileno(stream)) == 1;
}

void catch_interrupts() {
    struct sigaction action = {};
    action.sa_handler = note_interrupt;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
}

bool take_interrupt() {
    const bool was = interrupted != 0;
    interrupted = 0;
    return was;
}

} // namespace platform
