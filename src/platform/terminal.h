// Whether a standard stream is shown to a person, so that tools print progress only there.
#pragma once

#include <cstdio>

namespace platform {

/// True when the stream writes to a terminal or console, not to a file or pipe.
bool is_terminal(std::FILE* stream);

} // namespace platform
