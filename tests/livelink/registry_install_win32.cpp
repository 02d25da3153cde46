// The real registry, kept apart per process: the fixture is imported with regedit below a key of
// this process alone, which then stands in for both hives. Tests that ctest runs at once thus
// never see each other's installations, and the machine's own keys stay untouched.
#include "livelink/registry_install.h"

#include "platform/unicode.h"
#include "platform/win32/windows_api.h"
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace nimbrel_test {
namespace {

const std::string user_hive = "HKEY_CURRENT_USER";
const std::string machine_hive = "HKEY_LOCAL_MACHINE";

std::string sandbox_key() {
    return "Software\\NimbrelTests\\" + std::to_string(::GetCurrentProcessId());
}

HKEY user_stand_in = nullptr;
HKEY machine_stand_in = nullptr;

void close_stand_ins() {
    for (HKEY* key : {&user_stand_in, &machine_stand_in}) {
        if (*key) {
            ::RegCloseKey(*key);
        }
        *key = nullptr;
    }
}

void remove_sandbox() {
    ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    close_stand_ins();
    ::RegDeleteTreeW(HKEY_CURRENT_USER, platform::utf8_to_utf16(sandbox_key()).c_str());
}

/// Starts from an empty sandbox, removed again when the process ends.
void reset_sandbox() {
    static const bool cleanup_registered = std::atexit(remove_sandbox) == 0;
    (void)cleanup_registered;
    remove_sandbox();
}

/// `text` with every key of either hive moved below the sandbox.
std::string sandboxed(const std::string& text) {
    const std::string sandbox = user_hive + "\\" + sandbox_key();
    std::istringstream in(text);
    std::ostringstream out;
    for (std::string line; std::getline(in, line);) {
        size_t hive = line.rfind("[-", 0) == 0 ? 2 : line.rfind("[", 0) == 0 ? 1 : 0;
        if (hive && line.compare(hive, user_hive.size(), user_hive) == 0) {
            line.replace(hive, user_hive.size(), sandbox + "\\HKCU");
        } else if (hive && line.compare(hive, machine_hive.size(), machine_hive) == 0) {
            line.replace(hive, machine_hive.size(), sandbox + "\\HKLM");
        }
        out << line << '\n';
    }
    return out.str();
}

void override_hives() {
    const std::wstring root = platform::utf8_to_utf16(sandbox_key());
    for (auto [hive, stand_in] : {std::pair{HKEY_CURRENT_USER, &user_stand_in},
                                  std::pair{HKEY_LOCAL_MACHINE, &machine_stand_in}}) {
        const std::wstring path = root + (hive == HKEY_CURRENT_USER ? L"\\HKCU" : L"\\HKLM");
        ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                    nullptr, stand_in, nullptr),
                  ERROR_SUCCESS);
    }
    ASSERT_EQ(::RegOverridePredefKey(HKEY_CURRENT_USER, user_stand_in), ERROR_SUCCESS);
    ASSERT_EQ(::RegOverridePredefKey(HKEY_LOCAL_MACHINE, machine_stand_in), ERROR_SUCCESS);
}

std::string read_text(const std::filesystem::path& file) {
    const std::optional<std::string> text = read_file_if_present(file);
    EXPECT_TRUE(text) << "cannot read " << file;
    return text.value_or("");
}

/// Writes `text` to `path` and has regedit import it.
void import_with_regedit(const std::string& text, const std::filesystem::path& path) {
    // regedit takes a file of this format as UTF-16 when it starts with the byte order mark, and
    // in the ANSI code page otherwise.
    const std::wstring units = platform::utf8_to_utf16(text);
    std::ofstream out(path, std::ios::binary);
    out << "\xFF\xFE";
    for (wchar_t unit : units) {
        out << char(unit & 0xFF) << char(unit >> 8);
    }
    out.close();
    const std::wstring command = L"regedit /s \"" + path.wstring() + L"\"";
    ASSERT_EQ(::_wsystem(command.c_str()), 0) << "regedit could not import " << path;
}

} // namespace

void install_registry_file(const std::filesystem::path& file) {
    reset_sandbox();
    std::filesystem::path imported = file;
    imported.replace_extension(".sandboxed.reg");
    import_with_regedit(sandboxed(read_text(file)), imported);
    override_hives();
}

void install_empty_registry() {
    reset_sandbox();
    override_hives();
}

void install_shared_registry_file(const std::filesystem::path& file) {
    reset_sandbox();
    std::filesystem::path imported = file;
    imported.replace_extension(".shared.reg");
    import_with_regedit(read_text(file), imported);
}

void remove_shared_registry(const std::filesystem::path& file) {
    std::istringstream in(read_text(file));
    std::ostringstream removal;
    removal << "Windows Registry Editor Version 5.00\n";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("[", 0) == 0 && line.rfind("[-", 0) != 0) {
            removal << "\n[-" << line.substr(1) << "\n";
        }
    }
    std::filesystem::path imported = file;
    imported.replace_extension(".removal.reg");
    import_with_regedit(removal.str(), imported);
}

} // namespace nimbrel_test
