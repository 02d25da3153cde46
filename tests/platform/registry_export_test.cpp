// The POSIX registry: keys and values read from the export file named by NIMBREL_REGISTRY_FILE.
#include "livelink/registry_fixture.h"
#include "platform/registry.h"
#include "support/case_names.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace {

using platform::RegistryHive;
using platform::RegistryKey;

// A raw literal, so backslashes stand as they do in an export file. The hex bytes are
// little-endian: 34,12 is 0x1234 and 41,00 is "A". The order of entries counts too: "Gone" is set
// before its "=-" line removes it, and the key Removed gets a child before it is deleted.
const char* const registry_text = R"(Windows Registry Editor Version 5.00

; every kind of value
[HKEY_CURRENT_USER\Software\Test\Values]
@="default"
"Text"="a \"quoted\" C:\\path"
"Number"=dword:0000ABCD
"Bytes"=hex:01,02,03
"Short"=hex:34,12
"Expand"=hex(2):41,00,42,00,00,00
"Embedded"=hex(1):41,00,00,00,42,00,00,00
"Long"=hex:41,00,42,00,\
  43,00,00,00
"Gone"="soon"
"Gone"=-
"One"="8"
"Two"="80"

[HKEY_LOCAL_MACHINE\Software\Test\Values]
"Text"="machine"

[HKEY_CURRENT_USER\Software\Test\Removed\Child]
"x"="y"
[-HKEY_CURRENT_USER\Software\Test\Removed]
)";

// Gives each test the same registry text, written to a folder that lives as long as the fixture
// object.
class RegistryExportTest : public testing::Test {
protected:
    void SetUp() override { nimbrel_test::use_registry_text(registry_text, scratch.path()); }
    // Moves the key out of the result, so the caller owns it. The check is an EXPECT because
    // gtest's fatal ASSERT macros only work in functions that return void.
    RegistryKey open(RegistryHive hive, const std::wstring& path) {
        auto key = RegistryKey::open(hive, path);
        EXPECT_TRUE(key);
        return std::move(*key);
    }
    nimbrel_test::ScratchDir scratch;
};

// Reads raw data as UTF-16 units and stops at the first zero. The dword 0x0000ABCD is stored as CD
// AB 00 00, so it reads as the single unit 0xABCD and then a zero; "Embedded" holds A, zero, B and
// gives only "A".
TEST_F(RegistryExportTest, StringsUpToTheirFirstZeroWhateverTheirType) {
    RegistryKey key = open(RegistryHive::current_user, L"Software\\Test\\Values");
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"", L"default"},
        {L"Text", L"a \"quoted\" C:\\path"},
        {L"TEXT", L"a \"quoted\" C:\\path"},
        {L"Expand", L"AB"},
        {L"Embedded", L"A"},
        {L"Long", L"ABC"},
        {L"Number", L"\xABCD"},
    };
    for (const auto& [name, text] : cases) {
        EXPECT_EQ(key.read_string(name, 100), text) << name;
    }
    EXPECT_FALSE(key.read_string(L"Gone", 100));
    EXPECT_FALSE(key.read_string(L"Absent", 100));
    // Key paths ignore case and a trailing backslash. The limit of 8 is an exact fit: seven
    // letters and the closing zero.
    EXPECT_EQ(
        open(RegistryHive::local_machine, L"SOFTWARE\\test\\values\\").read_string(L"Text", 8),
        L"machine");
}

TEST_F(RegistryExportTest, DataLargerThanTheBufferCountsAsMissing) {
    RegistryKey key = open(RegistryHive::current_user, L"Software\\Test\\Values");
    EXPECT_EQ(key.read_string(L"Long", 4), L"ABC"); // three units and the zero
    // One unit too few gives no value at all, not a shortened "AB".
    EXPECT_FALSE(key.read_string(L"Long", 3));
    EXPECT_EQ(key.read_dword(L"Number"), 0xABCDu);
    // Only two bytes are stored, 34 12; the missing upper ones count as zero.
    EXPECT_EQ(key.read_dword(L"Short"), 0x1234u);
    EXPECT_EQ(key.read_dword(L"One"), 0x38u); // "8" and its zero fill four bytes
    // "80" with its zero takes three units, or six bytes, which is more than a dword holds. The
    // stored type plays no part, only the size.
    EXPECT_FALSE(key.read_dword(L"Two"));
    EXPECT_FALSE(key.read_dword(L"Text"));
}

// Software\Test has no section of its own in the text and exists only through the deeper keys.
// Deleting Removed takes Child with it, and the other hive never had such a key.
TEST_F(RegistryExportTest, ParentsExistAndRemovedKeysDoNot) {
    EXPECT_TRUE(RegistryKey::open(RegistryHive::current_user, L"Software\\Test"));
    EXPECT_FALSE(RegistryKey::open(RegistryHive::current_user, L"Software\\Test\\Removed"));
    EXPECT_FALSE(RegistryKey::open(RegistryHive::current_user, L"Software\\Test\\Removed\\Child"));
    EXPECT_FALSE(RegistryKey::open(RegistryHive::local_machine, L"Software\\Test\\Removed"));
}

TEST(RegistryExport, ReadsUtf16Files) {
    nimbrel_test::ScratchDir scratch;
    std::string text = "\xFF\xFE";
    // The \x01 marks where the euro sign goes, since a char cannot hold it. It becomes the bytes
    // AC 20, and any other character gets a zero byte after it, which makes the text UTF-16LE
    // behind its FF FE mark.
    for (char c : std::string("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\K]"
                              "\r\n\"V\"=\"\x01\"\r\n")) {
        text += c == '\x01' ? std::string("\xAC\x20", 2) : std::string{c, '\0'};
    }
    nimbrel_test::use_registry_text(text, scratch.path());
    auto key = RegistryKey::open(RegistryHive::current_user, L"K");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->read_string(L"V", 10), L"\x20AC");
}

struct MalformedCase {
    const char* label;
    const char* text;
    const char* message;
};

// Runs once for each kind of broken line, each with a valid key appended after it.
class MalformedRegistryExport : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedRegistryExport, IsTheReasonOfEveryOpenAndReadsAsEmpty) {
    nimbrel_test::ScratchDir scratch;
    nimbrel_test::use_registry_text(std::string(GetParam().text) +
                                        "\n[HKEY_CURRENT_USER\\Valid]\n\"V\"=\"x\"\n",
                                    scratch.path());
    testing::internal::CaptureStderr();
    // The appended key is well formed, yet it must not open: one bad line discards the whole file.
    EXPECT_FALSE(RegistryKey::open(RegistryHive::current_user, L"Valid"));
    // A second open must carry the reason as well, so it cannot be handed out just once.
    auto key = RegistryKey::open(RegistryHive::current_user, L"K");
    EXPECT_FALSE(key);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the caller reports, not the backend";
    const std::string& error = key.reason();
    EXPECT_NE(error.find("malformed NIMBREL_REGISTRY_FILE"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    EXPECT_NE(error.find("using an empty registry"), std::string::npos) << error;
}

const MalformedCase malformed_files[] = {
    {"no header line", "[HKEY_CURRENT_USER\\K]\n", "line 1: the first line must be"},
    {"value before any key", "Windows Registry Editor Version 5.00\n\"V\"=\"x\"\n",
     "line 2: a value needs a [key]"},
    {"dword out of range",
     "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\K]\n\"V\"=dword:123456789\n",
     "line 3: a dword needs"},
    {"hex data not hexadecimal",
     "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\K]\n\"V\"=hex:1,zz\n",
     "line 3: hex data needs"},
    {"unterminated string",
     "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\K]\n\"V\"=\"open\n",
     "line 3: unterminated"},
    {"unknown hive", "Windows Registry Editor Version 5.00\n[HKEY_NOWHERE\\K]\n",
     "line 2: a key must start"},
    {"unquoted value name", "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\K]\nV=1\n",
     "line 3: expected a quoted"},
};
INSTANTIATE_TEST_SUITE_P(RegistryExport, MalformedRegistryExport,
                         testing::ValuesIn(malformed_files), nimbrel_test::LabelName());

struct UnreadableCase {
    const char* label;
    const char* device; // nullptr: a regular file past the limit
    const char* why;
};

// Covers paths that must be turned down by the kind or size of the file, before its content
// matters.
class UnreadableRegistryExport : public testing::TestWithParam<UnreadableCase> {};

// A device or a huge file would fill memory without end; neither is read.
TEST_P(UnreadableRegistryExport, OnlyASmallRegularFileIsRead) {
    nimbrel_test::ScratchDir scratch;
    std::string path = GetParam().device ? GetParam().device : "";
    if (!GetParam().device) {
        path = (scratch.path() / "huge.reg").string();
        std::ofstream(path) << "Windows Registry Editor Version 5.00\n";
        // Grows the file to 17 MiB, one above the limit. Its header line is valid, so size is the
        // only ground for refusal.
        std::filesystem::resize_file(path, 17 * 1024 * 1024);
    }
    ::setenv("NIMBREL_REGISTRY_FILE", path.c_str(), 1);
    auto key = RegistryKey::open(RegistryHive::current_user, L"K");
    EXPECT_FALSE(key);
    EXPECT_EQ(key.reason(), "cannot read NIMBREL_REGISTRY_FILE \"" + path +
                                "\": " + GetParam().why + "; using an empty registry");
    // The environment belongs to the whole process, so the setting must not leak into later tests.
    nimbrel_test::use_no_registry();
}

// Reading /dev/zero would never reach an end, so a limit on the reported size alone would not
// catch it.
const UnreadableCase unreadable_files[] = {
    {"device", "/dev/zero", "not a regular file"},
    {"file past 16 MiB", nullptr, "larger than 16 MiB"},
};
INSTANTIATE_TEST_SUITE_P(RegistryExport, UnreadableRegistryExport,
                         testing::ValuesIn(unreadable_files), nimbrel_test::LabelName());

TEST(RegistryExport, AMissingFileOrKeyIsTheReason) {
    nimbrel_test::ScratchDir scratch;
    ::setenv("NIMBREL_REGISTRY_FILE", (scratch.path() / "absent.reg").c_str(), 1);
    auto key = RegistryKey::open(RegistryHive::current_user, L"K");
    EXPECT_FALSE(key);
    EXPECT_NE(key.reason().find("cannot read NIMBREL_REGISTRY_FILE"), std::string::npos);
    EXPECT_NE(key.reason().find(std::strerror(ENOENT)), std::string::npos) << key.reason();
    // The same process now goes from an unreadable file to no registry. The next open must follow
    // that change, and its reason is then the plain missing key instead of the earlier file error.
    nimbrel_test::use_no_registry();
    key = RegistryKey::open(RegistryHive::current_user, L"K");
    EXPECT_FALSE(key);
    EXPECT_EQ(key.reason(), "no such key");
}

} // namespace
