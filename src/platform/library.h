// Dynamic libraries loaded at run time by a wide path, and the folder of the module we live in.
#pragma once

#include "platform/result.h"

#include <string>

namespace platform {

/// A loaded library module, freed when destroyed; empty when nothing is loaded.
class Library {
public:
    Library() = default;
    /// Fails with the system's reason, which names the path, when the file is missing or cannot
    /// be loaded, for instance for the wrong word size, and for a path that is not absolute. The
    /// module's own imports are looked for in its folder and the system's, never in the current
    /// folder.
    static Result<Library> load(const std::wstring& path);

    explicit operator bool() const { return handle_ != nullptr; }
    /// The system's module handle, for diagnostics only.
    const void* handle() const { return handle_; }
    /// Null when the module is empty or has no such export.
    void* symbol(const char* name) const;

    Library(Library&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Library& operator=(Library&& other) noexcept;
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    ~Library() { reset(); }

private:
    explicit Library(void* handle) : handle_(handle) {}
    /// The system's load of a path already known to be absolute.
    static Result<Library> load_absolute(const std::wstring& path);
    void reset();

    void* handle_ = nullptr;
};

/// The folder of the executable or library that contains this code; empty when unknown.
std::wstring own_module_folder();

} // namespace platform
