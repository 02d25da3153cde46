// The golden helper itself: a match passes, a mismatch shows its diff, a missing file fails.
#include "support/file_bytes.h"
#include "support/golden.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Runs expect_golden on a match, a mismatch and an absent file. The failures it should raise are
// caught by EXPECT_NONFATAL_FAILURE, so they do not fail the suite.
TEST(Golden, MatchingTextPasses) {
    nimbrel_test::expect_golden("support/three_lines.txt", "one\n two\nthree   \n");
}

TEST(Golden, MismatchShowsLineDiffAndKeepsActualOutput) {
    const std::string actual = "one\n two\nthree\n";
    EXPECT_NONFATAL_FAILURE(nimbrel_test::expect_golden("support/three_lines.txt", actual),
                            "@@ expected line 1, actual line 1 @@\n"
                            " one$\n"
                            "  two$\n"
                            "-three   $\n"
                            "+three$\n");
    EXPECT_EQ(nimbrel_test::read_file(std::filesystem::path(NIMBREL_BINARY_DIR) / "golden-actual" /
                                      "support" / "three_lines.txt"),
              actual);
}

TEST(Golden, MissingGoldenFileFails) {
    EXPECT_NONFATAL_FAILURE(nimbrel_test::expect_golden("support/no_such_file.txt", "x"),
                            "is missing");
}

} // namespace
