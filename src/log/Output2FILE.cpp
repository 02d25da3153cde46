#include "log/Output2FILE.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <iostream>

namespace logging {

namespace {

// An older log of this size or more is discarded when the file is first opened.
constexpr long truncate_at_bytes = 20L * 1024 * 1024;

long file_size(const std::wstring& path) {
    std::FILE* file = platform::open_file(path, "rb");
    if (!file)
        return 0;
    long size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : 0;
    std::fclose(file);
    return size;
}

} // namespace

std::FILE* Output2FILE::stream_ = nullptr;
Output2FILE::FolderFinder Output2FILE::find_folder_ = nullptr;

void Output2FILE::find_folder_with(FolderFinder finder) {
    find_folder_ = finder;
}

std::FILE* Output2FILE::logFile() {
    if (stream_)
        return stream_;
    std::wstring folder = find_folder_ ? find_folder_() : std::wstring();
    if (folder.empty())
        return nullptr;
    std::wstring path = platform::join_path(folder, L"sceneapi.log");
    stream_ = platform::open_file(path, file_size(path) >= truncate_at_bytes ? "w" : "a");
    if (!stream_) {
        std::cerr << "could not open log file:" << std::endl;
        std::perror("opening log");
    }
    return stream_;
}

void Output2FILE::write(const std::string& text) {
    if (std::FILE* file = logFile()) {
        std::fprintf(file, "%s", text.c_str());
        std::fflush(file);
    }
}

} // namespace logging
