// The log file: its folder found through its user's finder, opened once, closed on stop.
#include "log/Output2FILE.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/unicode.h"

#include <cerrno>
#include <iostream>

namespace logging {

namespace {

// An older log of this size or more is discarded when the file is first opened.
constexpr uint64_t truncate_at_bytes = 20ull * 1024 * 1024;

} // namespace

std::FILE* Output2FILE::stream_ = nullptr;
Output2FILE::FolderFinder Output2FILE::find_folder_ = nullptr;
bool Output2FILE::refused_ = false;
bool Output2FILE::told_unopenable_ = false;

void Output2FILE::find_folder_with(FolderFinder finder) {
    find_folder_ = finder;
}

std::FILE* Output2FILE::logFile() {
    if (stream_ || refused_) {
        return stream_;
    }
    std::wstring folder = find_folder_ ? find_folder_() : std::wstring();
    if (folder.empty()) {
        return nullptr;
    }
    std::wstring path = platform::join_path(folder, L"sceneapi.log");
    platform::Result<std::FILE*> opened =
        platform::open_appending_unlinked(path, truncate_at_bytes);
    if (opened) {
        stream_ = *opened;
    } else if (opened.error_number() == ELOOP) {
        // Whoever may write the resource folder could otherwise have us truncate or fill any file
        // we may write.
        refused_ = true;
        std::cerr << "not logging: the log file is a link: " << platform::utf16_to_utf8(path)
                  << std::endl;
    } else if (!told_unopenable_) {
        // Every line of a command would otherwise say the same.
        told_unopenable_ = true;
        std::cerr << "could not open log file:" << std::endl
                  << "opening log: " << opened.reason() << std::endl;
    }
    return stream_;
}

void Output2FILE::close() {
    if (stream_) {
        std::fclose(stream_);
    }
    stream_ = nullptr;
    refused_ = false;
}

void Output2FILE::new_command() {
    told_unopenable_ = false;
}

void Output2FILE::write(const std::string& text) {
    if (std::FILE* file = logFile()) {
        std::fprintf(file, "%s", text.c_str());
        std::fflush(file);
    }
}

} // namespace logging
