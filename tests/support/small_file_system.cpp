// A small tmpfs mounted for the test where the process may mount one; Windows has none.
#include "small_file_system.h"

#include <system_error>

#ifndef _WIN32
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#endif

namespace nimbrel_test {

#ifdef _WIN32

// Mounts a size-limited tmpfs on a fresh temporary folder and takes both away on destruction. A
// step that fails leaves its reason in why_not_ and returns; path_ is set only once the mount has
// succeeded, and the destructor goes by it.
SmallFileSystem::SmallFileSystem(size_t, size_t) {
    why_not_ = "a Windows process cannot mount a small file system here";
}

SmallFileSystem::~SmallFileSystem() = default;

#else

SmallFileSystem::SmallFileSystem(size_t kibibytes, size_t files) {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error) {
        why_not_ = "no temporary folder: " + error.message();
        return;
    }
    std::string name = (folder / "nimbrel-small-fs-XXXXXX").string();
    // mkdtemp writes the folder's real name over the X's, so it needs the string's own buffer.
    if (!::mkdtemp(name.data())) {
        why_not_ = std::string("no scratch folder: ") + std::strerror(errno);
        return;
    }
    std::string options = "size=" + std::to_string(kibibytes) + "k,mode=0700";
    // 64 and 10 give "size=64k,mode=0700,nr_inodes=10"; with 0 files the option is left out.
    if (files != 0) {
        options += ",nr_inodes=" + std::to_string(files);
    }
    if (::mount("nimbrel-test", name.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
                options.c_str()) != 0) {
        why_not_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
        // The folder was already made, and the destructor skips it while path_ is empty.
        std::filesystem::remove(name, error);
        return;
    }
    path_ = name;
}

SmallFileSystem::~SmallFileSystem() {
    if (path_.empty()) {
        return;
    }
    ::umount2(path_.c_str(), MNT_DETACH);
    // The lazy unmount frees the path even while files on it are open, leaving a bare folder to
    // remove.
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

#endif

} // namespace nimbrel_test
