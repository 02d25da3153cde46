// examplegen's designs of a chosen size: what the file holds, read back on its own, and what the
// export makes of it.

#include "run_program.h"
#include "support/case_names.h"
#include "support/file_bytes.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using nimbrel_test::Finished;
using nimbrel_test::run;

namespace {

// Runs examplegen as a program, reads its design back with a plain JSON parser and compares it
// with the size that was asked for. walk follows the placements down from the root and fills a
// Tally, which SizedDesign checks against its case and then uses to predict the counts that the
// export prints. RefusedSize covers options that must end in an error message and leave no file.
struct Tally {
    std::map<std::string, int> placements_of_part;
    std::vector<int> part_depths;
    long triangles_placed = 0;
    int sub_assemblies = 0;
};

// Counts the component's own bodies, not those of its occurrences, at three indices to a triangle.
// Without bodies the result is 0.
long triangles_of(const nlohmann::json& component) {
    long triangles = 0;
    for (const auto& body : component.value("bodies", nlohmann::json::array())) {
        for (const auto& face : body["faces"]) {
            for (const auto& mesh : face["meshes"]) {
                triangles += static_cast<long>(mesh["indices"].size() / 3);
            }
        }
    }
    return triangles;
}

// Visits placements, not components: a part of 4 triangles placed 3 times adds 12. A component
// with a bodies entry is taken as a part and ends the descent, even if it has occurrences. No
// component may contain itself, or the recursion would not end.
void walk(const nlohmann::json& components, const std::string& name, int depth, Tally& tally) {
    const nlohmann::json& component = components.at(name);
    if (component.contains("bodies")) {
        ++tally.placements_of_part[name];
        tally.part_depths.push_back(depth);
        tally.triangles_placed += triangles_of(component);
        return;
    }
    // The root is at depth 0 and is not counted here; the expected component count adds it
    // separately.
    if (depth > 0) {
        ++tally.sub_assemblies;
    }
    for (const auto& occurrence : component["occurrences"]) {
        walk(components, occurrence["component"], depth + 1, tally);
    }
}

} // namespace

namespace {

// Holds the expected result for options that are left out as well: with just --parts 4, the case
// expects 4 placements at depth 2 and 4000 triangles.
struct SizedCase {
    std::vector<std::string> options;
    int parts, placements, depth;
    long triangles; // the even share nearest to what was asked, times the placements
};

/// Names a case by its options: "parts_3_placements_7".
template <typename Case> std::string options_name(const testing::TestParamInfo<Case>& info) {
    std::string joined;
    for (const std::string& option : info.param.options) {
        joined += option + " ";
    }
    return nimbrel_test::case_name(joined);
}

class SizedDesign : public testing::TestWithParam<SizedCase> {};

TEST_P(SizedDesign, SizedDesignsHoldWhatWasAskedAndExport) {
    const SizedCase& c = GetParam();
    nimbrel_test::ScratchDir scratch;
    const std::string design = (scratch.path() / "sized.json").string();
    std::vector<std::string> arguments = c.options;
    arguments.push_back(design);
    Finished made = run(scratch, EXAMPLEGEN, arguments);
    ASSERT_EQ(made.status, 0) << made.err;

    const auto file = nlohmann::json::parse(nimbrel_test::read_file(design));
    const auto& product = file["documents"][0]["products"][0];
    Tally tally;
    walk(product["components"], product["root"], 0, tally);
    // Only parts reached from the root are in the map, so a part that is in the file but never
    // placed makes this fail.
    EXPECT_EQ(static_cast<int>(tally.placements_of_part.size()), c.parts);
    EXPECT_EQ(static_cast<int>(tally.part_depths.size()), c.placements);
    for (const auto& [part, placed] : tally.placements_of_part) {
        // The division rounds up: for 7 placements of 3 parts, (7 + 3 - 1) / 3 is 3, so no part
        // may be placed more than 3 times.
        EXPECT_LE(placed, (c.placements + c.parts - 1) / c.parts) << part;
    }
    EXPECT_EQ(std::count(tally.part_depths.begin(), tally.part_depths.end(), c.depth), c.placements)
        << "every part placed at the requested depth";
    EXPECT_EQ(tally.triangles_placed, c.triangles);
    // The program must report what it placed, not what was asked: 30 for a request of 33.
    EXPECT_NE(made.out.find(std::to_string(c.triangles) + " triangles placed"), std::string::npos)
        << made.out;

    Finished exported =
        run(scratch, FUSIONSIM, {"export", design, (scratch.path() / "sized.nbs").string()});
    ASSERT_EQ(exported.status, 0) << exported.err;
    // The components are the root, each placed sub-assembly and each placed part, so a single part
    // directly below the root gives 1 + 0 + 1 = 2. The colon in front and the comma at the end
    // keep a longer number from matching by its tail or its start.
    const std::string counts = ": " + std::to_string(1 + tally.sub_assemblies + c.placements) +
                               " visible components, " + std::to_string(c.placements) +
                               " visible bodies, " + std::to_string(c.triangles) + " triangles, ";
    EXPECT_NE(exported.out.find(counts), std::string::npos) << exported.out;
}

// For 33 triangles over 5 placements the share is 6.6; the nearest even number is 6, and 5 times 6
// gives the 30 expected. The other requests divide into even shares exactly, such as 140 / 7 = 20.
INSTANTIATE_TEST_SUITE_P(
    Examplegen, SizedDesign,
    testing::Values(
        SizedCase{{"--parts", "3", "--placements", "7", "--triangles", "140", "--depth", "3"},
                  3,
                  7,
                  3,
                  140},
        SizedCase{
            {"--parts", "1", "--placements", "1", "--triangles", "2", "--depth", "1"}, 1, 1, 1, 2},
        SizedCase{{"--parts", "4"}, 4, 4, 2, 4000},
        SizedCase{{"--parts", "2", "--placements", "5", "--triangles", "33"}, 2, 5, 2, 30},
        SizedCase{
            {"--placements", "12", "--depth", "6", "--triangles", "24000"}, 10, 12, 6, 24000}),
    options_name<SizedCase>);

struct RefusedCase {
    std::vector<std::string> options;
    std::string message;
};

class RefusedSize : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedSize, SizesThatDoNotFitAreRefusedWithTheOptionNamed) {
    const RefusedCase& c = GetParam();
    nimbrel_test::ScratchDir scratch;
    const auto output = scratch.path() / "refused.json";
    std::vector<std::string> arguments = c.options;
    // The file name goes last, so an option left without its value takes it as that value.
    arguments.push_back(output.string());
    Finished result = run(scratch, EXAMPLEGEN, arguments);
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(output));
}

// 19 triangles for 10 placements is one short of two each. The twenty-digit number does not fit in
// 64 bits and must be refused, not wrapped or cut to some other size.
INSTANTIATE_TEST_SUITE_P(
    Examplegen, RefusedSize,
    testing::Values(
        RefusedCase{{"--parts", "0"}, "--parts must be a whole number from 1"},
        RefusedCase{{"--parts", "5", "--placements", "3"}, "--placements must be at least --parts"},
        RefusedCase{{"--placements", "10", "--triangles", "19"},
                    "--triangles must be at least two"},
        RefusedCase{{"--depth", "0"}, "--depth must be a whole number from 1"},
        RefusedCase{{"--depth", "two"}, "--depth needs a whole number, not \"two\""},
        RefusedCase{{"--parts", "99999999999999999999"}, "--parts needs a whole number"},
        RefusedCase{{"--triangles"},
                    "--triangles needs a whole number, not \""}, // takes the file name
        RefusedCase{{"--size", "3"}, "unexpected argument \"--size\""}),
    options_name<RefusedCase>);

} // namespace
