// Win32 dynamic libraries through LoadLibraryExW, and the file of the module this code lives in.
#include "platform/library.h"

#include "platform/unicode.h"
#include "platform/win32/windows_api.h"
#include "platform/win32/windows_error.h"

#include <vector>

namespace platform {

Result<Library> Library::load_absolute(const std::wstring& path) {
    // Its own imports come from its folder and the system's, never from the current folder or
    // PATH, where anyone may have left a library of the same name.
    HMODULE handle = ::LoadLibraryExW(
        path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    if (!handle) {
        return Failure{utf16_to_utf8(path) + ": " + windows_error_text(::GetLastError())};
    }
    return Library(handle);
}

void* Library::symbol(const char* name) const {
    return handle_ ? reinterpret_cast<void*>(::GetProcAddress(HMODULE(handle_), name)) : nullptr;
}

void Library::reset() {
    if (handle_) {
        ::FreeLibrary(HMODULE(handle_));
    }
    handle_ = nullptr;
}

std::wstring own_module_folder() {
    HMODULE module = nullptr;
    if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                  GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              reinterpret_cast<LPCWSTR>(&own_module_folder), &module)) {
        return {};
    }
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        DWORD length = ::GetModuleFileNameW(module, path.data(), DWORD(path.size()));
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            std::wstring full(path.data(), length);
            size_t separator = full.find_last_of(L"\\/");
            return separator == std::wstring::npos ? std::wstring() : full.substr(0, separator);
        }
        path.resize(path.size() * 2);
    }
}

} // namespace platform
