// Files by wide names and the UTF-8/UTF-16 conversions their names go through.
#include "platform/files.h"
#include "platform/unicode.h"
#include "support/case_names.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Copies the UTF-8 bytes of u8string() one by one into a plain std::string, because char8_t text
// does not convert to the char text that the platform functions take.
std::string utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// One text in both encodings. The invalid cases reuse it with the replaced text in utf16, which is
// why they are only converted in that one direction.
struct Utf8Case {
    const char* label;
    std::string utf8;
    std::wstring utf16;
};

class UnicodeRoundTrip : public testing::TestWithParam<Utf8Case> {};

TEST_P(UnicodeRoundTrip, ConvertsBothWays) {
    EXPECT_EQ(platform::utf8_to_utf16(GetParam().utf8), GetParam().utf16);
    EXPECT_EQ(platform::utf16_to_utf8(GetParam().utf16), GetParam().utf8);
}

// Literals are split after an escape such as \x9F because a hex escape swallows every hex digit
// that follows, and "e" is one. The astral case expects two units even where wchar_t has 32 bits:
// U+1F600 less 0x10000 is 0xF600, whose upper ten bits give 0xD83D and lower ten 0xDE00.
const Utf8Case every_plane[] = {
    {"empty", "", L""},
    {"ascii", "scene.nbs", L"scene.nbs"},
    {"latin",
     "Gr\xC3\xBC\xC3\x9F"
     "e",
     {L'G', L'r', 0xFC, 0xDF, L'e'}},
    {"euro", "\xE2\x82\xAC", {0x20AC}},
    {"astral as surrogate pair", "\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},
};
INSTANTIATE_TEST_SUITE_P(EveryPlane, UnicodeRoundTrip, testing::ValuesIn(every_plane),
                         nimbrel_test::LabelName());

const std::wstring replaced{L'a', 0xFFFD, L'b'};
// The number of replacements matters. C0 can start no sequence, so C0 AF gives two; A0 may not
// follow ED, so ED A0 80 gives three; E2 82 is a proper beginning that merely stops, so it gives
// one.
const Utf8Case invalid_utf8[] = {
    {"stray continuation",
     "a\x80"
     "b",
     replaced},
    {"overlong slash",
     "a\xC0\xAF"
     "b",
     {L'a', 0xFFFD, 0xFFFD, L'b'}},
    {"encoded surrogate",
     "a\xED\xA0\x80"
     "b",
     {L'a', 0xFFFD, 0xFFFD, 0xFFFD, L'b'}},
    {"truncated", "a\xE2\x82", {L'a', 0xFFFD, 0xFFFD}},
};

class InvalidUtf8 : public testing::TestWithParam<Utf8Case> {};

TEST_P(InvalidUtf8, BecomesReplacementCharacters) {
    EXPECT_EQ(platform::utf8_to_utf16(GetParam().utf8), GetParam().utf16);
}

// File names are converted exactly or not at all: a replaced character would name another file.
TEST_P(InvalidUtf8, IsRefusedByTheExactConversion) {
    EXPECT_EQ(platform::utf8_to_utf16_exact(GetParam().utf8), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Unicode, InvalidUtf8, testing::ValuesIn(invalid_utf8),
                         nimbrel_test::LabelName());

// A high surrogate without its partner must not swallow the unit after it: the "b" survives behind
// EF BF BD, which is U+FFFD in UTF-8.
TEST(Unicode, UnpairedSurrogateBecomesReplacementCharacter) {
    EXPECT_EQ(platform::utf16_to_utf8(std::wstring{L'a', 0xD800, L'b'}), "a\xEF\xBF\xBD"
                                                                         "b");
    EXPECT_EQ(platform::utf16_to_utf8(std::wstring{L'a', 0xDC00}), "a\xEF\xBF\xBD");
}

TEST(Unicode, ExactConversionRefusesWhatItWouldReplace) {
    EXPECT_EQ(platform::utf8_to_utf16_exact("a\xC0\xAF"), std::nullopt) << "overlong at the end";
    EXPECT_EQ(platform::utf8_to_utf16_exact("a\xED\xA0\x80"), std::nullopt)
        << "surrogate at the end";
    // Refusal therefore cannot be decided by looking for U+FFFD in the converted text.
    EXPECT_EQ(platform::utf8_to_utf16_exact("\xEF\xBF\xBD\xF0\x9F\x98\x80"),
              (std::wstring{0xFFFD, 0xD83D, 0xDE00}))
        << "a replacement character the text holds itself is kept";
    EXPECT_EQ(platform::utf16_to_utf8_exact(std::wstring{L'a', 0xD83D, 0xDE00}),
              "a\xF0\x9F\x98\x80");
    EXPECT_EQ(platform::utf16_to_utf8_exact(std::wstring{L'a', 0xD800, L'b'}), std::nullopt);
    EXPECT_EQ(platform::utf16_to_utf8_exact(std::wstring{L'a', 0xDC00}), std::nullopt);
}

#ifndef _WIN32
TEST(Files, NameWithAnUnpairedSurrogateIsRefused) {
    nimbrel_test::ScratchDir scratch;
    std::wstring path = platform::utf8_to_utf16(utf8(scratch.path()) + "/x");
    path += wchar_t(0xD800);
    // The refusal has to come before anything is created, so the folder is checked to be still
    // empty.
    EXPECT_EQ(platform::open_file(path, "wb").error_number(), EILSEQ);
    EXPECT_TRUE(fs::is_empty(scratch.path()));
}
#endif

TEST(Files, OpenFileKeepsNonAsciiNames) {
    nimbrel_test::ScratchDir scratch;
    const fs::path& dir = scratch.path();
    const std::string name = "Gr\xC3\xBC\xC3\x9F"
                             "e \xE2\x82\xAC\xF0\x9F\x98\x80.nbs";
    const std::wstring path = platform::utf8_to_utf16(utf8(dir) + "/" + name);

    platform::Result<std::FILE*> file = platform::open_file(path, "wb+");
    ASSERT_TRUE(file) << file.reason();
    std::fputs("x", *file);
    std::fclose(*file);

    // Looks the file up through std::filesystem instead of platform code, so a name mangled the
    // same way in both conversions would still be noticed.
    EXPECT_TRUE(fs::exists(dir / fs::u8path(name)));
    EXPECT_EQ(
        platform::open_file(platform::utf8_to_utf16(utf8(dir) + "/missing/x"), "rb").error_number(),
        ENOENT);
}

} // namespace
