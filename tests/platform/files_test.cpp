#include "platform/files.h"
#include "platform/unicode.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

struct Utf8Case {
    const char* label;
    std::string utf8;
    std::wstring utf16;
};

TEST(Unicode, RoundTripsEveryPlane) {
    const Utf8Case cases[] = {
        {"empty", "", L""},
        {"ascii", "scene.nbs", L"scene.nbs"},
        {"latin",
         "Gr\xC3\xBC\xC3\x9F"
         "e",
         {L'G', L'r', 0xFC, 0xDF, L'e'}},
        {"euro", "\xE2\x82\xAC", {0x20AC}},
        {"astral as surrogate pair", "\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(platform::utf8_to_utf16(c.utf8), c.utf16);
        EXPECT_EQ(platform::utf16_to_utf8(c.utf16), c.utf8);
    }
}

TEST(Unicode, InvalidInputBecomesReplacementCharacter) {
    const std::wstring replaced{L'a', 0xFFFD, L'b'};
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
    for (const auto& c : invalid_utf8) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(platform::utf8_to_utf16(c.utf8), c.utf16);
    }
    EXPECT_EQ(platform::utf16_to_utf8(std::wstring{L'a', 0xD800, L'b'}), "a\xEF\xBF\xBD"
                                                                         "b");
    EXPECT_EQ(platform::utf16_to_utf8(std::wstring{L'a', 0xDC00}), "a\xEF\xBF\xBD");
}

// File names are converted exactly or not at all: a replaced character would name another file.
TEST(Unicode, ExactConversionRefusesWhatItWouldReplace) {
    for (std::string_view invalid : {"a\x80"
                                     "b",
                                     "a\xC0\xAF", "a\xED\xA0\x80", "a\xE2\x82"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(invalid)));
        EXPECT_EQ(platform::utf8_to_utf16_exact(invalid), std::nullopt);
    }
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
    errno = 0;
    EXPECT_EQ(platform::open_file(path, "wb"), nullptr);
    EXPECT_EQ(errno, EILSEQ);
    EXPECT_TRUE(fs::is_empty(scratch.path()));
}
#endif

TEST(Files, OpenFileKeepsNonAsciiNames) {
    nimbrel_test::ScratchDir scratch;
    const fs::path& dir = scratch.path();
    const std::string name = "Gr\xC3\xBC\xC3\x9F"
                             "e \xE2\x82\xAC\xF0\x9F\x98\x80.nbs";
    const std::wstring path = platform::utf8_to_utf16(utf8(dir) + "/" + name);

    std::FILE* file = platform::open_file(path, "wb+");
    ASSERT_NE(file, nullptr);
    std::fputs("x", file);
    std::fclose(file);

    EXPECT_TRUE(fs::exists(dir / fs::u8path(name)));
    EXPECT_EQ(platform::open_file(platform::utf8_to_utf16(utf8(dir) + "/missing/x"), "rb"),
              nullptr);
}

} // namespace
