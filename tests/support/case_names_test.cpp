// The names that parameterised cases get from their labels.
#include "support/case_names.h"

#include <gtest/gtest.h>

namespace {

// Checks case_name on separator runs, leading punctuation and bytes outside ASCII.
TEST(CaseName, KeepsLettersAndDigitsAndJoinsTheRestWithOneUnderscore) {
    EXPECT_EQ(nimbrel_test::case_name("link to a link, closed"), "link_to_a_link_closed");
    EXPECT_EQ(nimbrel_test::case_name("./qornimbrellive6_64.so"), "qornimbrellive6_64_so");
    EXPECT_EQ(nimbrel_test::case_name("major version 8"), "major_version_8");
    EXPECT_EQ(nimbrel_test::case_name("\\l   42xyz"), "l_42xyz");
    // The four bytes form one run. The literal is split because the hex escape would otherwise
    // take the "e" as another digit.
    EXPECT_EQ(nimbrel_test::case_name("Gr\xC3\xBC\xC3\x9F"
                                      "e"),
              "Gr_e");
}

} // namespace
