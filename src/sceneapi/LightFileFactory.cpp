#include "sceneapi/LightFileFactory.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/unicode.h"
#include "sceneapi/scene_file_stamps.h"

#include <cerrno>
#include <stdexcept>
#include <utility>

namespace qor {
namespace {

constexpr int temporary_name_attempts = 100;

// A file that could not be opened for writing stays refused, as when scenes were written in place;
// errno tells why.
bool may_write(const std::wstring& path) {
    if (std::FILE* existing = platform::open_file(path, "r+b")) {
        std::fclose(existing);
        return true;
    }
    return errno == ENOENT;
}

} // namespace

LightFileFactory::LightFileFactory(const std::string& path) {
    if (path == "-") {
        file_ = platform::take_stdout_as_stream();
    } else if (auto destination = platform::utf8_to_utf16_exact(path)) {
        destination_ = std::move(*destination);
        if (platform::is_special_file(destination_)) {
            file_ = platform::open_file(destination_, "wb+");
        } else if (may_write(destination_)) {
            const std::wstring prefix =
                destination_ + L"." + std::to_wstring(platform::current_process_id()) + L"-";
            for (int attempt = 0; !file_ && attempt < temporary_name_attempts; ++attempt) {
                temporary_ = prefix + std::to_wstring(attempt) + L".tmp";
                file_ = platform::create_new_file(temporary_);
                if (!file_ && errno != EEXIST)
                    break;
            }
            if (!file_)
                temporary_.clear();
        }
    } else {
        // A name that is not UTF-8 would be written under another one.
        errno = EILSEQ;
    }
    if (!file_) {
        std::perror("opening file");
        throw std::runtime_error("could not open file: \"" + path + "\"");
    }
    writer_ = std::make_unique<qorScene_api_file>(file_, true, export_threads());
}

LightFileFactory::~LightFileFactory() {
    release(true);
}

qorScene_api* LightFileFactory::api() {
    return writer_.get();
}

void LightFileFactory::write_header(qorSceneapi_oo&) {
    for (const char* line : scene_file_stamps::header_lines)
        writer_->raw_text(line);
}

void LightFileFactory::close() {
    if (!release(true)) {
        throw std::runtime_error("could not close file");
    }
}

void LightFileFactory::discard() {
    release(false);
}

bool LightFileFactory::release(bool keep) {
    writer_.reset();
    if (!file_) {
        return true;
    }
    std::FILE* file = file_;
    file_ = nullptr;
    // A write that failed earlier (disk full, I/O error) leaves only the error flag behind; a
    // scene with a hole in it must not pass for a written file.
    const bool written = std::ferror(file) == 0;
    const bool closed = std::fclose(file) == 0;
    bool kept = written && closed;
    if (!temporary_.empty()) {
        kept = kept && keep && platform::replace_file(temporary_, destination_);
        if (!kept)
            platform::remove_file(temporary_);
        temporary_.clear();
    }
    if (kept || !keep) {
        return true;
    }
    std::perror("closing file");
    return false;
}

} // namespace qor
