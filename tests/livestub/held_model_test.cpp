// What the stand-in renderer holds after a full transfer and an update that sends two placements
// of one part without their bodies, under each rule for keeping bodies.
#include "HeldModel.h"
#include "StreamSummary.h"

#include "sceneapi/qorScene_api_file.h"
#include "support/TemporaryFile.h"
#include "support/golden.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using qor::array_value;

/// A part placed twice in the root, once red and once blue when `with_bodies`, else both flagged
/// unchanged; the second placement moved by `offset`.
std::string transfer(bool with_bodies, double offset) {
    return nimbrel_test::written_bytes([&](std::FILE* file) {
        qor::qorScene_api_file api(file, true);
        api.set_mode(0x400001); // binary arrays, as the live library streams
        int up = 1;
        double scale = 1000;
        api.begin_load("qorrtopt.so");
        api.attribute("import_up_vector", 6, &up);
        api.attribute("meter_scale", 4, &scale);
        api.end_load();
        api.begin_group("Doc", true);
        api.begin_group("Root", true);
        api.flags(1);
        // Both passes use the same group and object names, so the placements differ only in
        // transform and, when bodies are sent, in mesh and material.
        for (int k = 0; k < 2; ++k) {
            api.begin_group("Part", true);
            api.flags(with_bodies ? 32769 : 1);
            // The translation sits in elements 12 to 14. With offset 5 the placements are at x = 0
            // and x = 5; with 7 the first stays at 0 and only the second moves.
            const double transform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, k * offset, 0, 0, 1};
            api.transform(transform);
            if (with_bodies) {
                api.begin_group("Body", true);
                api.flags(1024);
                api.begin_object("Body", true);
                api.begin_geometry("triangles");
                // The third vertex is at y = 1 in the first body and y = 2 in the second, so the
                // meshes differ as well as the colours.
                const float vertices[] = {0, 0, 0, 1, 0, 0, 0, float(k + 1), 0};
                // The count is in vertices, not floats: nine floats make 3.
                array_value vertex_array = {vertices, 3};
                api.attribute("vertices", 0x8001, &vertex_array);
                api.end_geometry();
                api.begin_material(k ? "Blue" : "Red", true);
                api.begin_shader(nullptr, "qor_diffuse");
                const float diffuse[] = {k ? 0.0f : 1.0f, 0.0f, k ? 1.0f : 0.0f};
                api.attribute("diffuse", 1, diffuse);
                api.end_shader();
                api.assign_shader(0, api.current_shader());
                api.end_material();
                api.end_object();
                api.end_group();
            }
            api.end_group();
        }
        api.end_group();
        api.end_group();
    });
}

struct Rule {
    livestub::MergeRule rule;
    const char* golden;
};

class HeldModelRule : public ::testing::TestWithParam<Rule> {};

// One model takes all three transfers in turn, so each dump depends on what the earlier ones left
// behind.
TEST_P(HeldModelRule, AnUpdateKeepsTheBodiesTheRuleNames) {
    livestub::HeldModel held(GetParam().rule);
    held.apply(livestub::summarize_stream(transfer(true, 5)));
    const std::string full = held.dump();
    held.apply(livestub::summarize_stream(transfer(false, 5)));
    const std::string updated = held.dump();
    held.apply(livestub::summarize_stream(transfer(false, 7)));

    // One golden file pins both later states, split by the "moved:" line.
    nimbrel_test::expect_golden(GetParam().golden, updated + "moved:\n" + held.dump());
    // Under the other rule, only the golden file says what the update may change.
    if (GetParam().rule == livestub::MergeRule::same_place) {
        EXPECT_EQ(updated, full) << "the update changed nothing the renderer holds";
    }
    // The expected text is the dump without its first line. Without a newline, find gives npos,
    // which wraps to 0 when 1 is added, and the whole dump is compared.
    EXPECT_EQ(livestub::model_set_dump(updated, "Doc"), updated.substr(updated.find('\n') + 1));
    EXPECT_EQ(livestub::model_set_dump(updated, "Other"), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, HeldModelRule,
    ::testing::Values(Rule{livestub::MergeRule::same_place, "livestub/held_same_place.txt"},
                      Rule{livestub::MergeRule::same_name, "livestub/held_same_name.txt"}),
    [](const auto& info) {
        // Any rule but same_place is named SameName. A third rule needs its own name here, as
        // GoogleTest requires unique names within a suite.
        return std::string(info.param.rule == livestub::MergeRule::same_place ? "SamePlace"
                                                                              : "SameName");
    });

} // namespace
