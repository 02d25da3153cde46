// The Win32 registry: keys opened read-only and raw values fetched for the shared typed reads.
#include "platform/registry.h"

#include "platform/win32/windows_api.h"
#include "platform/win32/windows_error.h"

namespace platform {

struct RegistryKey::Native {
    HKEY key;
};

void RegistryKey::Close::operator()(Native* native) const {
    ::RegCloseKey(native->key);
    delete native;
}

Result<RegistryKey> RegistryKey::open(RegistryHive hive, const std::wstring& path) {
    HKEY root = hive == RegistryHive::current_user ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
    HKEY key = nullptr;
    if (LSTATUS status = ::RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key);
        status != ERROR_SUCCESS) {
        return Failure{windows_error_text(uint32_t(status))};
    }
    return RegistryKey(std::unique_ptr<Native, Close>(new Native{key}));
}

std::optional<std::vector<uint8_t>> RegistryKey::read_data(const std::wstring& name,
                                                           size_t max_bytes) const {
    std::vector<uint8_t> data(max_bytes);
    DWORD size = DWORD(max_bytes);
    // A value larger than the buffer fails with ERROR_MORE_DATA and so counts as missing.
    if (::RegQueryValueExW(native_->key, name.c_str(), nullptr, nullptr, data.data(), &size) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    data.resize(size);
    return data;
}

} // namespace platform
