// The POSIX registry: the export file named by NIMBREL_REGISTRY_FILE, re-read whenever it changes.
#include "platform/registry.h"

#include "platform/posix/registry_export.h"
#include "platform/result.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace platform {

// What an open key holds. `values` points into `registry`, so the shared pointer keeps that parse
// alive for the key even after the file changes and current_registry drops it.
struct RegistryKey::Native {
    std::shared_ptr<const RegistryExport> registry;
    const RegistryExport::Values* values;
};

namespace {

// The last read of the export file, together with the path and file status that tell whether it is
// still current.
struct LoadedFile {
    std::string path;
    bool exists = false;
    struct stat status = {};
    std::shared_ptr<const RegistryExport> registry = std::make_shared<RegistryExport>();
    /// Why the registry is empty when the file could not be used; empty otherwise.
    std::string problem;

    // Inode, size and modification time stand in for the contents, so a file replaced by a rename
    // is noticed by its inode even at the same size. When the file is absent both times, the
    // status has no meaning and is not compared.
    bool same_file(const std::string& other_path, bool other_exists,
                   const struct stat& other) const {
        return path == other_path && exists == other_exists &&
               (!exists || (status.st_ino == other.st_ino && status.st_size == other.st_size &&
                            status.st_mtim.tv_sec == other.st_mtim.tv_sec &&
                            status.st_mtim.tv_nsec == other.st_mtim.tv_nsec));
    }
};

/// Far more than any installation's keys take; a device or a runaway file must not fill memory.
constexpr size_t largest_export_bytes = 16 * 1024 * 1024;

/// The bytes of a regular file of at most `largest_export_bytes`; nullopt, with `why` set, else.
std::optional<std::string> read_small_regular_file(const std::string& path, std::string& why) {
    // Without blocking, so that a pipe of that name cannot hold the caller before it is refused.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        why = errno_text(errno);
        return std::nullopt;
    }
    struct stat status;
    std::optional<std::string> bytes;
    if (::fstat(fd, &status) != 0) {
        why = errno_text(errno);
    } else if (!S_ISREG(status.st_mode)) {
        why = "not a regular file";
    } else if (uint64_t(status.st_size) > largest_export_bytes) {
        why = "larger than " + std::to_string(largest_export_bytes / (1024 * 1024)) + " MiB";
    } else {
        bytes.emplace();
    }
    char buffer[65536];
    while (bytes) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) {
            break;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            why = errno_text(errno);
            bytes.reset();
        } else if (bytes->size() + size_t(got) > largest_export_bytes) {
            why = "larger than " + std::to_string(largest_export_bytes / (1024 * 1024)) + " MiB";
            bytes.reset();
        } else {
            bytes->append(buffer, size_t(got));
        }
    }
    ::close(fd);
    return bytes;
}

/// The file's registry; an empty one, with `problem` saying why, when the file cannot be used.
std::shared_ptr<const RegistryExport> read_export(const std::string& path, std::string& problem) {
    auto empty = std::make_shared<RegistryExport>();
    std::string why;
    const std::optional<std::string> bytes = read_small_regular_file(path, why);
    if (!bytes) {
        problem = "cannot read NIMBREL_REGISTRY_FILE \"" + path + "\": " + why +
                  "; using an empty registry";
        return empty;
    }
    std::string error;
    auto parsed = parse_registry_export(*bytes, error);
    if (!parsed) {
        problem = "malformed NIMBREL_REGISTRY_FILE \"" + path + "\", " + error +
                  "; using an empty registry";
        return empty;
    }
    return std::make_shared<const RegistryExport>(std::move(*parsed));
}

/// The registry as the file stands now; a file that has not changed is not parsed again.
const LoadedFile& current_registry() {
    // Kept between calls. The returned reference is to this one object, which a later call may
    // refill, so a caller that needs the registry for longer copies its shared pointer.
    static LoadedFile loaded;
    const char* variable = std::getenv("NIMBREL_REGISTRY_FILE");
    std::string path = variable ? variable : "";
    struct stat status = {};
    bool exists = !path.empty() && ::stat(path.c_str(), &status) == 0;
    if (!loaded.same_file(path, exists, status)) {
        loaded.path = path;
        loaded.exists = exists;
        // This status was taken before the read. If the file changes between the two, the next
        // call sees a different status and reads it again.
        loaded.status = status;
        loaded.problem.clear();
        // An unset or empty variable is a plain empty registry with no problem to report; a path
        // that names no file goes to read_export, which records why.
        loaded.registry =
            path.empty() ? std::make_shared<RegistryExport>() : read_export(path, loaded.problem);
    }
    return loaded;
}

} // namespace

void RegistryKey::Close::operator()(Native* native) const {
    delete native;
}

Result<RegistryKey> RegistryKey::open(RegistryHive hive, const std::wstring& path) {
    const LoadedFile& loaded = current_registry();
    std::shared_ptr<const RegistryExport> registry = loaded.registry;
    std::wstring root =
        hive == RegistryHive::current_user ? L"HKEY_CURRENT_USER" : L"HKEY_LOCAL_MACHINE";
    const RegistryExport::Values* values = registry->find_key(root + L"\\" + path);
    if (!values) {
        return Failure{loaded.problem.empty() ? "no such key" : loaded.problem};
    }
    return RegistryKey(std::unique_ptr<Native, Close>(new Native{std::move(registry), values}));
}

std::optional<std::vector<uint8_t>> RegistryKey::read_data(const std::wstring& name,
                                                           size_t max_bytes) const {
    auto found = native_->values->find(fold_registry_name(name));
    if (found == native_->values->end() || found->second.size() > max_bytes) {
        return std::nullopt;
    }
    return found->second;
}

} // namespace platform
