// The scene written beside its target and put in place on close, or on standard output for "-".
#include "sceneapi/LightFileFactory.h"
#include "log/Log.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/unicode.h"
#include "sceneapi/scene_file_stamps.h"

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace qor {
namespace {

constexpr int temporary_name_attempts = 100;

// Short whatever the destination's name, so that a name near the system's limit still has room
// for its temporary file; the process identifier tells whose it is once that process is gone.
constexpr std::wstring_view temporary_prefix = L".nbs-";
constexpr std::wstring_view temporary_suffix = L".tmp";
constexpr size_t most_id_digits = 18;

constexpr char pipe_refused[] =
    "a pipe cannot take a scene: the export could not be cancelled while it waits for the reader";

std::wstring temporary_name(int64_t process_id, int attempt) {
    return std::wstring(temporary_prefix) + std::to_wstring(process_id) + L"-" +
           std::to_wstring(attempt) + std::wstring(temporary_suffix);
}

bool all_digits(std::wstring_view text) {
    return !text.empty() && text.size() <= most_id_digits &&
           text.find_first_not_of(L"0123456789") == std::wstring_view::npos;
}

/// The process that made a temporary file of this name; nullopt for any other name.
std::optional<int64_t> temporary_file_owner(std::wstring_view name) {
    if (!name.starts_with(temporary_prefix) || !name.ends_with(temporary_suffix)) {
        return std::nullopt;
    }
    name = name.substr(temporary_prefix.size(),
                       name.size() - temporary_prefix.size() - temporary_suffix.size());
    const size_t dash = name.find(L'-');
    if (dash == std::wstring_view::npos || !all_digits(name.substr(0, dash)) ||
        !all_digits(name.substr(dash + 1))) {
        return std::nullopt;
    }
    int64_t process_id = 0;
    for (wchar_t digit : name.substr(0, dash)) {
        process_id = process_id * 10 + (digit - L'0');
    }
    return process_id;
}

/// What a host killed in the middle of an export left behind.
void remove_stale_temporary_files(const std::wstring& folder) {
    const int64_t own = platform::current_process_id();
    for (const std::wstring& name : platform::folder_entries(folder.empty() ? L"." : folder)) {
        const auto owner = temporary_file_owner(name);
        if (owner && *owner != own && !platform::process_exists(*owner)) {
            platform::remove_file(folder + name);
        }
    }
}

// A file that could not be opened for writing stays refused, as when scenes were written in place.
platform::Status may_write(const std::wstring& path) {
    platform::Result<std::FILE*> existing = platform::open_file(path, "r+b");
    if (existing) {
        std::fclose(*existing);
        return {};
    }
    if (existing.error_number() == ENOENT) {
        return {};
    }
    return platform::errno_failure(existing.error_number());
}

} // namespace

LightFileFactory::LightFileFactory(const std::string& path) {
    platform::Status opened;
    std::string concerned = path;
    if (path == "-") {
        concerned = "standard output";
        opened = take(platform::take_stdout_as_stream());
    } else if (auto destination = platform::utf8_to_utf16_exact(path)) {
        opened = open_destination(*destination);
        concerned = platform::utf16_to_utf8(destination_);
    } else {
        // A name that is not UTF-8 would be written under another one.
        opened = platform::errno_failure(EILSEQ);
    }
    if (!opened) {
        std::fprintf(stderr, "opening file: %s\n", opened.reason().c_str());
        throw platform::ExplainedError("could not open file: \"" + path + "\"",
                                       concerned + ": " + opened.reason());
    }
    writer_ = std::make_unique<qorScene_api_file>(file_, true, export_threads());
}

platform::Status LightFileFactory::open_destination(const std::wstring& path) {
    const platform::FileTarget target = platform::resolve_file_target(path);
    destination_ = target.path;
    switch (target.kind) {
    case platform::FileKind::pipe:
        return platform::Failure{pipe_refused};
    case platform::FileKind::device:
    case platform::FileKind::other:
        return take(platform::open_file(destination_, "wb+"));
    case platform::FileKind::regular:
    case platform::FileKind::missing:
        break;
    }
    if (const platform::Status writable = may_write(destination_); !writable) {
        return writable;
    }
    remove_stale_temporary_files(destination_.substr(0, platform::file_name_start(destination_)));
    const platform::Status temporary = open_temporary();
    if (temporary || target.kind == platform::FileKind::missing) {
        return temporary;
    }
    // A folder that takes no new files may still let the file itself be written, as it was before
    // scenes were replaced whole.
    if (const platform::Status in_place = take(platform::open_file(destination_, "wb+"));
        !in_place) {
        return in_place;
    }
    SCENEAPI_LOG(logging::LogLevel::Warning)
        << "writing " << platform::utf16_to_utf8(destination_)
        << " in place: no new file can be made beside it (" << temporary.reason()
        << "), so a failed export leaves it incomplete";
    return {};
}

platform::Status LightFileFactory::open_temporary() {
    const std::wstring folder = destination_.substr(0, platform::file_name_start(destination_));
    const int64_t process_id = platform::current_process_id();
    for (int attempt = 1;; ++attempt) {
        temporary_ = folder + temporary_name(process_id, attempt - 1);
        const platform::Status created = take(platform::create_file_like(temporary_, destination_));
        if (created) {
            return created;
        }
        if (created.error_number() != EEXIST || attempt == temporary_name_attempts) {
            temporary_.clear();
            return created;
        }
    }
}

platform::Status LightFileFactory::take(platform::Result<std::FILE*> opened) {
    if (!opened) {
        return opened.failure();
    }
    file_ = *opened;
    return {};
}

LightFileFactory::~LightFileFactory() {
    release(true);
}

qorScene_api* LightFileFactory::api() {
    return writer_.get();
}

void LightFileFactory::write_header(qorSceneapi_oo&) {
    for (const char* line : scene_file_stamps::header_lines) {
        writer_->raw_text(line);
    }
}

void LightFileFactory::close() {
    const platform::Status released = release(true);
    if (!released) {
        throw platform::ExplainedError("could not close file",
                                       platform::utf16_to_utf8(destination_) + ": " +
                                           released.reason());
    }
}

void LightFileFactory::discard() {
    release(false);
}

platform::Status LightFileFactory::release(bool keep) {
    const int write_error = writer_ ? writer_->flush() : 0;
    writer_.reset();
    if (!file_) {
        return {};
    }
    std::FILE* file = file_;
    file_ = nullptr;
    // A write that failed earlier (disk full, I/O error) must not pass for a written file, even
    // when its bytes never reach the close.
    int error = write_error != 0 ? write_error : std::ferror(file) != 0 ? EIO : 0;
    if (std::fclose(file) != 0 && error == 0) {
        error = errno;
    }
    if (!temporary_.empty()) {
        if (keep && error == 0) {
            if (const platform::Status replaced = platform::replace_file(temporary_, destination_);
                !replaced) {
                error = replaced.error_number();
            }
        }
        if (!keep || error != 0) {
            platform::remove_file(temporary_);
        }
        temporary_.clear();
    }
    if (error == 0 || !keep) {
        return {};
    }
    const std::string reason = platform::errno_text(error);
    std::fprintf(stderr, "closing file: %s\n", reason.c_str());
    return platform::Failure{reason};
}

} // namespace qor
