// The settings file: read line by line, a bad or unknown line skipped, written whole on save.
#include "addin/UserSettings.h"

#include "log/Log.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/result.h"
#include "platform/unicode.h"
#include "platform/user_folder.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <sstream>

using logging::LogLevel;

namespace {

// Keeps named on/off choices in a text file. The constructor reads the file once into values_,
// value() and set_value() work on that map alone, and save() writes the whole map back, so a
// change reaches the disk only through save(). Parsing is all or nothing: one malformed line
// rejects the whole file, and value() then answers with each setting's initial value.
constexpr const char* file_heading = "# Settings of the NimbrelFusion add-in\n";
// Far above what the settings take; a larger file is not ours.
constexpr size_t largest_file = 64 * 1024;

std::string shown(const std::wstring& file) {
    return platform::utf16_to_utf8(file);
}

// Compares character ranges directly, so the locale has no say. An empty name fails, which makes a
// line such as "=on" malformed.
bool is_setting_name(const std::string& name) {
    if (name.empty()) {
        return false;
    }
    for (char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) {
            return false;
        }
    }
    return true;
}

/// Lines of "name=on" or "name=off"; blank lines and lines starting with "#" are passed. Nothing
/// when any other line is found.
std::optional<std::map<std::string, bool>> parse(const std::string& text) {
    std::map<std::string, bool> values;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // The file is opened in binary mode, so a line ended by CR LF still carries its CR here
        // and "on\r" would match neither value.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // The first "=" splits the line: "live_update=on=off" gives the value "on=off" and is
        // rejected.
        const size_t equals = line.find('=');
        if (equals == std::string::npos || !is_setting_name(line.substr(0, equals))) {
            return std::nullopt;
        }
        const std::string value = line.substr(equals + 1);
        if (value != "on" && value != "off") {
            return std::nullopt;
        }
        // A repeated name keeps its last value: "a=on" followed by "a=off" stores false.
        values[line.substr(0, equals)] = value == "on";
    }
    return values;
}

} // namespace

std::wstring UserSettings::default_file() {
    const std::wstring folder = platform::user_settings_folder();
    if (folder.empty()) {
        return {};
    }
    return platform::join_path(platform::join_path(folder, L"NimbrelFusion"), L"settings.txt");
}

UserSettings::UserSettings(std::wstring file) : file_(std::move(file)) {
    if (file_.empty()) {
        return;
    }
    platform::Result<std::FILE*> opened = platform::open_file(file_, "rb");
    if (!opened) {
        // A missing file is the normal state before the first save, so it is not logged.
        if (opened.error_number() != ENOENT) {
            SCENEAPI_LOG(LogLevel::Warning)
                << "settings file " << shown(file_) << " cannot be read (" << opened.reason()
                << "); using the initial settings";
        }
        return;
    }
    std::FILE* stream = *opened;
    // One byte more than the limit is requested: a file of 65536 bytes passes the size test below,
    // while a larger one yields 65537 and fails it.
    std::string text(largest_file + 1, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), stream));
    // The error flag must be read before fclose ends the stream's life.
    const bool read_failed = std::ferror(stream) != 0;
    std::fclose(stream);
    std::optional<std::map<std::string, bool>> values;
    if (!read_failed && text.size() <= largest_file && text.find('\0') == std::string::npos) {
        values = parse(text);
    }
    if (!values) {
        SCENEAPI_LOG(LogLevel::Warning) << "settings file " << shown(file_)
                                        << " is damaged or cannot be read; using the initial "
                                           "settings";
        return;
    }
    values_ = std::move(*values);
}

bool UserSettings::value(const BoolSetting& setting) const {
    auto found = values_.find(setting.name);
    return found == values_.end() ? setting.initial : found->second;
}

void UserSettings::set_value(const BoolSetting& setting, bool value) {
    values_[setting.name] = value;
}

bool UserSettings::save() const {
    if (file_.empty()) {
        SCENEAPI_LOG(LogLevel::Warning) << "no settings folder is known; settings not saved";
        return false;
    }
    std::string text = file_heading;
    // Holds only names read from the file or set since; an untouched setting stays out and keeps
    // following its initial value.
    for (const auto& [name, value] : values_) {
        text += name + (value ? "=on\n" : "=off\n");
    }
    const size_t separator = file_.find_last_of(L"\\/");
    bool saved =
        separator == std::wstring::npos || platform::make_directories(file_.substr(0, separator));
    // Copied at once, since later calls may overwrite errno.
    int failure = errno;
    if (saved) {
        platform::Result<std::FILE*> opened = platform::open_file(file_, "wb");
        failure = opened.error_number();
        if (opened) {
            saved = std::fwrite(text.data(), 1, text.size(), *opened) == text.size();
            if (!saved) {
                failure = errno;
            }
            // fclose flushes buffered bytes, so it can fail after a complete fwrite. It runs in
            // either case, but an earlier write error keeps its own errno.
            if (std::fclose(*opened) != 0 && saved) {
                saved = false;
                failure = errno;
            }
        } else {
            saved = false;
        }
    }
    if (!saved) {
        SCENEAPI_LOG(LogLevel::Warning)
            << "settings file " << shown(file_) << " cannot be written ("
            << platform::errno_text(failure) << ")";
    }
    return saved;
}
