// The log's output: the one process-wide log file, in the folder that the log's user names.
#pragma once

#include <cstdio>
#include <string>

namespace logging {

class Output2FILE {
public:
    /// The log file's folder, or empty while there is none.
    using FolderFinder = std::wstring (*)();

    /// Sets how the folder is found; it is asked again on every call while the file is not open.
    static void find_folder_with(FolderFinder finder);

    /// The open log file; opened on the first call that finds a folder, null until then and
    /// without a finder. The file stays open until close(). A log file that is a link is not
    /// opened, and the process goes on without a log until close().
    static std::FILE* logFile();

    /// Closes the log file; a later line opens it again. Harmless when it is not open.
    static void close();

    /// A command begins: a log file that still cannot be opened is told on standard error once
    /// more, and then not again until the next command.
    static void new_command();

    /// Writes `text` unchanged and flushes it; does nothing without a log file.
    static void write(const std::string& text);

private:
    static std::FILE* stream_;
    static FolderFinder find_folder_;
    static bool refused_;
    static bool told_unopenable_;
};

} // namespace logging
