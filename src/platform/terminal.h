// Whether a standard stream is shown to a person, so that tools print progress only there.
#pragma once

#include <cstdio>

namespace platform {

/// True when the stream writes to a terminal or console, not to a file or pipe.
bool is_terminal(std::FILE* stream);

/// From now on Ctrl-C at the terminal is only noted, for `take_interrupt` to report; a second one
/// while the first is not yet taken ends the process as Ctrl-C normally does.
void catch_interrupts();

/// Whether Ctrl-C was pressed since the last call.
bool take_interrupt();

} // namespace platform
