// Readable names for the cases of parameterised tests, made from the labels their tables carry.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace nimbrel_test {

/// `label` as a test name, which may hold only letters, digits and underscores: each run of other
/// characters becomes one underscore, none at either end ("link to a link, closed" gives
/// "link_to_a_link_closed", "./x.so" gives "x_so").
std::string case_name(std::string_view label);

/// Name generator for `INSTANTIATE_TEST_SUITE_P` over cases that carry a `label`.
struct LabelName {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return case_name(info.param.label);
    }
};

} // namespace nimbrel_test

// In the unnamed namespace of the including test, where its case tables live, so that lookup by
// argument finds it: a failed case then prints its label rather than its bytes.
namespace {

/// Prints a case that carries a `label` as that label.
template <typename Case>
    requires requires(const Case& c) { std::string_view(c.label); }
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.label;
}

} // namespace
