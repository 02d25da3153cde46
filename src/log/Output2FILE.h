// The log's output: the one process-wide log file in the renderer's resource folder.
#pragma once

#include <cstdio>
#include <string>

namespace logging {

class Output2FILE {
public:
    /// The open log file; opened on the first call that finds an installation, null until then.
    /// The file stays open for the rest of the process.
    static std::FILE* logFile();

    /// Writes `text` unchanged and flushes it; does nothing without a log file.
    static void write(const std::string& text);

private:
    static std::FILE* stream_;
};

} // namespace logging
