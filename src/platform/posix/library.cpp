// POSIX dynamic libraries through dlopen, and the file of the module this code lives in.
#include "platform/library.h"

#include "platform/posix/native_path.h"
#include "platform/unicode.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace platform {

Result<Library> Library::load_absolute(const std::wstring& path) {
    const auto native = native_path(path);
    if (!native) {
        return Failure{utf16_to_utf8(path) + ": the name is not valid Unicode"};
    }
    void* handle = ::dlopen(native->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = ::dlerror();
        return Failure{reason ? reason : utf16_to_utf8(path) + ": cannot be loaded"};
    }
    return Library(handle);
}

void* Library::symbol(const char* name) const {
    return handle_ ? ::dlsym(handle_, name) : nullptr;
}

void Library::reset() {
    if (handle_) {
        ::dlclose(handle_);
    }
    handle_ = nullptr;
}

namespace {

std::string own_module_path() {
    Dl_info info = {};
    link_map* map = nullptr;
    if (::dladdr1(reinterpret_cast<void*>(&own_module_folder), &info,
                  reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 ||
        !map) {
        return {};
    }
    // The main program's link map has no name, and the loader's own record of it is argv[0].
    std::string path = map->l_name[0] ? map->l_name : "/proc/self/exe";
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? resolved : "";
}

} // namespace

std::wstring own_module_folder() {
    std::string path = own_module_path();
    size_t separator = path.rfind('/');
    if (separator == std::string::npos) {
        return {};
    }
    return utf8_to_utf16(path.substr(0, separator == 0 ? 1 : separator));
}

} // namespace platform
