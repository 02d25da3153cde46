// Read-only registry access: keys below the two user-facing hives, values read into fixed buffers.
#pragma once

#include "platform/result.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class RegistryHive { current_user, local_machine };

/// A registry key opened for reading; closed when destroyed.
class RegistryKey {
public:
    /// Opens `path` below `hive`; fails with the system's reason when the key is missing or
    /// cannot be opened.
    static Result<RegistryKey> open(RegistryHive hive, const std::wstring& path);

    /// The value's text, up to its first zero or the end of its data, whatever its type. nullopt
    /// when the value is missing or its data does not fit `buffer_units` UTF-16 units, the
    /// terminating zero included.
    std::optional<std::wstring> read_string(const std::wstring& name, size_t buffer_units) const;

    /// Any data of at most 4 bytes, little-endian and zero-extended, whatever its type; nullopt
    /// when the value is missing or longer.
    std::optional<uint32_t> read_dword(const std::wstring& name) const;

    RegistryKey(RegistryKey&&) noexcept;
    RegistryKey& operator=(RegistryKey&&) noexcept;
    ~RegistryKey();

    struct Native;
    /// Defined by the backend, which alone knows how a key is closed.
    struct Close {
        void operator()(Native* native) const;
    };

private:
    explicit RegistryKey(std::unique_ptr<Native, Close> native);
    /// The value's raw data; nullopt when missing or larger than `max_bytes`.
    std::optional<std::vector<uint8_t>> read_data(const std::wstring& name, size_t max_bytes) const;

    std::unique_ptr<Native, Close> native_;
};

} // namespace platform
