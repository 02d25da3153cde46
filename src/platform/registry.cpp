// The typed registry reads, shared by both backends: they differ only in how raw data is fetched.
#include "platform/registry.h"

namespace platform {

RegistryKey::RegistryKey(std::unique_ptr<Native, Close> native) : native_(std::move(native)) {}
RegistryKey::RegistryKey(RegistryKey&&) noexcept = default;
RegistryKey& RegistryKey::operator=(RegistryKey&&) noexcept = default;
RegistryKey::~RegistryKey() = default;

std::optional<std::wstring> RegistryKey::read_string(const std::wstring& name,
                                                     size_t buffer_units) const {
    auto data = read_data(name, buffer_units * sizeof(char16_t));
    if (!data) {
        return std::nullopt;
    }
    // Wide strings hold UTF-16 units on every platform, so each unit widens as it stands.
    std::wstring text;
    for (size_t i = 0; i + 1 < data->size(); i += 2) {
        wchar_t unit = wchar_t((*data)[i] | ((*data)[i + 1] << 8));
        if (unit == 0) {
            break;
        }
        text += unit;
    }
    return text;
}

std::optional<uint32_t> RegistryKey::read_dword(const std::wstring& name) const {
    auto data = read_data(name, sizeof(uint32_t));
    if (!data) {
        return std::nullopt;
    }
    uint32_t value = 0;
    for (size_t i = 0; i < data->size(); ++i) {
        value |= uint32_t((*data)[i]) << (8 * i);
    }
    return value;
}

} // namespace platform
