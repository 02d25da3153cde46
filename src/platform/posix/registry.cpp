// The POSIX registry: the export file named by NIMBREL_REGISTRY_FILE, re-read whenever it changes.
#include "platform/registry.h"

#include "platform/posix/registry_export.h"
#include "platform/result.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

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

/// The file's registry; an empty one, with `problem` saying why, when the file cannot be used.
std::shared_ptr<const RegistryExport> read_export(const std::string& path, std::string& problem) {
    auto empty = std::make_shared<RegistryExport>();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = "cannot read NIMBREL_REGISTRY_FILE \"" + path + "\": " + errno_text(errno) +
                  "; using an empty registry";
        return empty;
    }
    std::ostringstream bytes;
    // An empty file leaves `bytes` empty, and the parser then reports it as malformed.
    bytes << in.rdbuf();
    std::string error;
    auto parsed = parse_registry_export(bytes.str(), error);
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
    // When the file was unusable every lookup fails, so the file's problem is given as the reason
    // instead of a misleading "no such key".
    if (!values)
        return Failure{loaded.problem.empty() ? "no such key" : loaded.problem};
    // Moving the shared pointer does not move the registry it owns, so `values` stays valid.
    return RegistryKey(std::unique_ptr<Native, Close>(new Native{std::move(registry), values}));
}

std::optional<std::vector<uint8_t>> RegistryKey::read_data(const std::wstring& name,
                                                           size_t max_bytes) const {
    auto found = native_->values->find(fold_registry_name(name));
    // Data over the limit is treated as absent, not cut short: with a limit of 4, a dword's 4
    // bytes are returned and 5 bytes give nullopt.
    if (found == native_->values->end() || found->second.size() > max_bytes)
        return std::nullopt;
    return found->second;
}

} // namespace platform
