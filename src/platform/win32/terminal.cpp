// Win32: whether a standard stream is a console.
#include "platform/terminal.h"
#include "platform/win32/windows_api.h"

#include <atomic>
#include <cstdlib>
#include <io.h>

namespace platform {
namespace {

// Ctrl+C is noted in an atomic flag, since the console runs the handler on its own thread, and
// take_interrupt() reads and clears it in one step.
std::atomic<bool> interrupted{false};

BOOL WINAPI note_interrupt(DWORD event) {
    if (event != CTRL_C_EVENT) {
        return FALSE;
    }
    // A second Ctrl+C before the first was taken ends the process without cleanup.
    if (interrupted.exchange(true)) {
        std::_Exit(130);
    }
    return TRUE;
}

} // namespace

bool is_terminal(std::FILE* stream) {
    return ::_isatty(::_fileno(stream)) != 0;
}

void catch_interrupts() {
    SetConsoleCtrlHandler(note_interrupt, TRUE);
}

bool take_interrupt() {
    return interrupted.exchange(false);
}

} // namespace platform
