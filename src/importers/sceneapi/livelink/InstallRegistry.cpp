// The installation in the registry: chosen by version, its paths checked, its ports read, started.
#include "importers/sceneapi/livelink/InstallRegistry.h"

#include "importers/sceneapi/livelink/leading_number.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/unicode.h"

#include <iostream>
#include <set>

namespace qor {

using platform::RegistryHive;
using platform::RegistryKey;

namespace {

// Buffer sizes in UTF-16 units, terminating zero included; a longer value counts as missing.
constexpr size_t long_value_units = 1024;
constexpr size_t port_value_units = 256;

/// A relative path would be resolved against whatever folder the host runs in, where anyone may
/// have put a file of that name; it counts as missing. Told once per value on standard error, as
/// the log finds its own folder through this very search.
bool is_usable_path(const std::wstring& key_path, const wchar_t* value_name,
                    const std::wstring& value) {
    // The check comes before any disk access in open_valid_version_key, so a relative value never
    // reaches the file tests.
    if (platform::is_absolute_path(value)) {
        return true;
    }
    static std::set<std::wstring> told;
    // Insertion succeeds only for a new combination, so repeated searches stay quiet while a value
    // that has since changed is reported again. The line breaks keep the three parts apart within
    // one entry.
    if (told.insert(key_path + L'\n' + value_name + L'\n' + value).second) {
        std::cerr << "ignoring the renderer's installation " << platform::utf16_to_utf8(key_path)
                  << ": " << platform::utf16_to_utf8(value_name) << " is not an absolute path: \""
                  << platform::utf16_to_utf8(value) << "\"" << std::endl;
    }
    return false;
}

// For 25 this gives SOFTWARE\Qorath\Nimbrel 25. The hive is not part of the path, so callers pass
// it separately.
std::wstring version_key_path(long long version) {
    return std::wstring(qorath_base_key) + L"Nimbrel " + std::to_wstring(version);
}

/// The key when it names an executable that can be read and an existing resource folder.
std::optional<RegistryKey> open_valid_version_key(RegistryHive hive, const std::wstring& path) {
    auto key = RegistryKey::open(hive, path);
    if (!key) {
        return std::nullopt;
    }
    auto bin_name = key->read_string(L"BinName", long_value_units);
    auto resource_folder = key->read_string(L"ResourceFolder", long_value_units);
    // The order matters: both values are tested for presence before they are dereferenced, and
    // both must be absolute before the disk is asked. Evaluation stops at the first failure, so a
    // relative BinName hides a complaint about ResourceFolder.
    if (!bin_name || !resource_folder || !is_usable_path(path, L"BinName", *bin_name) ||
        !is_usable_path(path, L"ResourceFolder", *resource_folder) ||
        !platform::is_readable_file(*bin_name) || !platform::is_directory(*resource_folder)) {
        return std::nullopt;
    }
    // The opened key itself is handed on, so later reads use the very key that was validated.
    return std::move(*key);
}

/// The first usable of: the active path, the version value, the highest valid version in range.
std::optional<InstallRegistry::Installation> find_candidate(RegistryHive hive, int min_version,
                                                            int max_version) {
    auto base = RegistryKey::open(hive, qorath_base_key);
    if (!base) {
        return std::nullopt;
    }
    auto in_range = [&](int version) { return version >= min_version && version <= max_version; };

    // A value that is missing, out of range or leads to an invalid key is no error here; the
    // search falls through to the next source.
    if (auto active_path = base->read_string(L"NimbrelActivePath", long_value_units)) {
        auto version = version_from_active_path(*active_path);
        if (version && in_range(*version)) {
            if (auto key = open_valid_version_key(hive, version_key_path(*version))) {
                return InstallRegistry::Installation{std::move(*key), *version};
            }
        }
    }

    if (auto version_name = base->read_string(L"NimbrelVersion", long_value_units)) {
        // Only the text after the first blank is parsed: "Nimbrel 25" gives 25. Without a blank
        // the whole value is parsed, so "25" also gives 25, while "Nimbrel25" gives 0 and is
        // rejected below.
        size_t blank = version_name->find(L' ');
        int version = leading_number(blank == std::wstring::npos
                                         ? std::wstring_view(*version_name)
                                         : std::wstring_view(*version_name).substr(blank + 1));
        if (version >= 1 && in_range(version)) {
            // The key is opened by the value's full text, not by a name rebuilt from the parsed
            // number.
            if (auto key = open_valid_version_key(hive, qorath_base_key + *version_name)) {
                return InstallRegistry::Installation{std::move(*key), version};
            }
        }
    }

    // The counter is wider than int so that stepping below min_version cannot overflow, even when
    // that is the smallest int. Each step tries to open a key, so the cost grows with the width of
    // the range.
    for (long long version = max_version; version >= min_version; --version) {
        if (auto key = open_valid_version_key(hive, version_key_path(version))) {
            return InstallRegistry::Installation{std::move(*key), int(version)};
        }
    }
    return std::nullopt;
}

} // namespace

// For "C:\Nimbrel 25\" the last letter is the l, the last separator ends the text, and " 25"
// between them gives 25. For "D:\Nimbrel25" the separator lies before the letter, so everything
// after the letter is read, again 25.
std::optional<int> version_from_active_path(std::wstring_view active_path) {
    size_t letter = active_path.find_last_of(L"Nimbrel");
    if (letter == std::wstring_view::npos) {
        return std::nullopt;
    }
    // A backslash counts only when the value holds no forward slash at all.
    size_t separator = active_path.rfind(L'/');
    if (separator == std::wstring_view::npos) {
        separator = active_path.rfind(L'\\');
    }
    // A value without any separator, or with nothing between letter and separator, names no
    // version.
    if (separator == std::wstring_view::npos || separator == letter + 1) {
        return std::nullopt;
    }
    // The start may equal the length when the letter ends the value; the rest is then empty and
    // the result is 0, not nullopt.
    std::wstring_view digits = active_path.substr(letter + 1);
    if (separator > letter) {
        digits = digits.substr(0, separator - letter - 1);
    }
    return leading_number(digits);
}

std::optional<InstallRegistry::Installation>
InstallRegistry::open_installation_key(int min_version, int max_version) const {
    std::optional<Installation> kept;
    for (RegistryHive hive : {RegistryHive::current_user, RegistryHive::local_machine}) {
        auto candidate = find_candidate(hive, min_version, max_version);
        // Each hive offers one candidate. The comparison is strict and the user's hive comes
        // first, so 25 in both keeps the user's, while 24 there and 25 for the machine selects the
        // machine's.
        if (candidate && (!kept || candidate->major_version > kept->major_version)) {
            kept = std::move(candidate);
        }
    }
    return kept;
}

std::wstring InstallRegistry::resource_folder(int min_version, int max_version) const {
    auto installation = open_installation_key(min_version, max_version);
    if (!installation) {
        return {};
    }
    // Read with the buffer it was validated with, so that a valid installation is also usable.
    return installation->key.read_string(L"ResourceFolder", long_value_units).value_or(L"");
}

std::wstring InstallRegistry::bin_folder(int& major_version, int min_version,
                                         int max_version) const {
    auto installation = open_installation_key(min_version, max_version);
    if (!installation) {
        return {};
    }
    // Set before BinFolder is read, so the caller can learn the version and still get an empty
    // folder.
    major_version = installation->major_version;
    auto folder = installation->key.read_string(L"BinFolder", long_value_units);
    // BinFolder takes no part in choosing an installation, so its path is checked here; whether
    // the folder exists is not tested.
    if (!folder ||
        !is_usable_path(version_key_path(installation->major_version), L"BinFolder", *folder)) {
        return {};
    }
    return *folder;
}

std::wstring InstallRegistry::bin_name(int min_version, int max_version) const {
    auto installation = open_installation_key(min_version, max_version);
    if (!installation) {
        return {};
    }
    // Read with the buffer it was validated with, so that a valid installation can be started.
    return installation->key.read_string(L"BinName", long_value_units).value_or(L"");
}

int InstallRegistry::live_link_ports(int& first_port, int& last_port, int min_version,
                                     int max_version) const {
    auto installation = open_installation_key(min_version, max_version);
    if (!installation) {
        return port_status::no_installation;
    }
    const RegistryKey& key = installation->key;
    // The form of the first port decides how the last is read: after a numeric LiveLinkPort, a
    // LiveLinkMaxPort that cannot be read as a number too counts as missing.
    if (auto first = key.read_dword(L"LiveLinkPort")) {
        first_port = int(*first);
        auto last = key.read_dword(L"LiveLinkMaxPort");
        if (!last) {
            // last_port keeps the caller's value. connect_to_configured_ports starts it at -1, so
            // a lone first port of 4000 makes an inverted range and is refused there.
            return port_status::first_only;
        }
        last_port = int(*last);
        return port_status::complete;
    }
    auto first = key.read_string(L"LiveLinkPort", port_value_units);
    if (!first) {
        return port_status::no_first_port;
    }
    // Text without digits gives 0 and still counts as read. Limiting ports to 1 to 65535 is left
    // to connect_to_configured_ports.
    first_port = leading_number(std::wstring_view(*first));
    auto last = key.read_string(L"LiveLinkMaxPort", port_value_units);
    if (!last) {
        return port_status::first_only;
    }
    last_port = leading_number(std::wstring_view(*last));
    return port_status::complete;
}

platform::Result<platform::StartedProcess> InstallRegistry::launch(int min_version,
                                                                   int max_version) const {
    std::wstring executable = bin_name(min_version, max_version);
    // Emptiness is the only sign of failure that bin_name gives, so it must be tested before a
    // process is started.
    if (executable.empty()) {
        return platform::Failure{no_installation_text(min_version, max_version)};
    }
    return platform::StartedProcess::start(executable);
}

// Names the two values an installation needs to be valid; a failed launch carries this text to the
// factory's error detail.
std::string no_installation_text(int min_version, int max_version) {
    return "no valid installation of Nimbrel " + std::to_string(min_version) + " to " +
           std::to_string(max_version) + " in the registry (BinName, ResourceFolder)";
}

const InstallRegistry& install_registry() {
    // Built on the first call, with initialisation guarded by the language; the class has no
    // fields, so callers share no state through it.
    static const InstallRegistry instance;
    return instance;
}

} // namespace qor
