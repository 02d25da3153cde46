// The stand-in renderer's reading of scene streams: text and binary arrays alike, and cut streams.
#include "StreamSummary.h"

#include "sceneapi/qorScene_api_file.h"
#include "support/TemporaryFile.h"
#include "support/golden.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

using qor::array_value;

/// Everything the writer puts on its stream for the calls of a typical live transfer.
std::string sample_stream(unsigned mode) {
    return nimbrel_test::written_bytes([mode](std::FILE* file) {
        qor::qorScene_api_file api(file, true);
        api.set_mode(mode);
        api.version(9);
        api.user_attribute("process identifier", "Fusion 360, 0x1234");
        int on = 1;
        double scale = 0.01;
        api.begin_load("qorrtopt.so");
        api.attribute("import_adjust_camera", 7, &on);
        api.attribute("meter_scale", 4, &scale);
        api.end_load();
        api.begin_camera("Active Camera");
        float fov = 45;
        api.attribute("fov", 3, &fov);
        api.end_camera();

        // Only the outermost groups, "Doc" here and "Library" at the end, count as model sets; the
        // "Body" and "Unchanged" groups are nested and must not.
        api.begin_group("Doc", true);
        api.flags(1);
        api.begin_group("Body \"1\"", true);
        api.flags(32769);
        api.begin_object("mesh", true);
        api.begin_geometry("triangles");
        const float vertices[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
        // The count is in vertices, not floats: 12 floats make 4 elements. The index array below
        // counts single ints, 6 for two triangles.
        array_value vertex_array = {vertices, 4};
        api.attribute("vertices", 0x8001, &vertex_array);
        // Indices whose bytes read as a brace, a line feed and a quote must not upset the reader.
        const int triangles[] = {125, 10, 34, 0, 1, 2};
        array_value triangle_array = {triangles, 6};
        api.attribute("triangles", 0x8006, &triangle_array);
        api.end_geometry();
        api.begin_material("default", true);
        api.begin_shader(nullptr, "qor_diffuse");
        const float diffuse[] = {0.75f, 0.5f, 0.5f};
        api.attribute("diffuse", 1, diffuse);
        api.end_shader();
        api.assign_shader(0, api.current_shader());
        api.end_material();
        api.end_object();
        api.end_group();
        api.begin_group("Unchanged", true);
        api.flags(1);
        api.end_group();
        api.end_group();
        api.error("mesh \"x\" has no faces");
        api.begin_group("Library", false);
        api.end_group();
    });
}

/// Names a writer mode in hexadecimal: "mode_0x400001".
std::string mode_name(const testing::TestParamInfo<unsigned>& info) {
    char name[32];
    std::snprintf(name, sizeof name, "mode_0x%x", info.param);
    return name;
}

class StreamInMode : public testing::TestWithParam<unsigned> {};

TEST_P(StreamInMode, ReadsTextAndBinaryArraysAlike) {
    livestub::TransferSummary summary = livestub::summarize_stream(sample_stream(GetParam()));
    nimbrel_test::expect_golden("livestub/transfer_summary.txt", summary.text);
    EXPECT_EQ(summary.model_sets, (std::vector<std::string>{"Doc", "Library"}));
}

INSTANTIATE_TEST_SUITE_P(StreamSummary, StreamInMode, testing::Values(0x1u, 0x3u, 0x400001u),
                         mode_name);

class CutStreamInMode : public testing::TestWithParam<unsigned> {};

// A renderer killed mid-transfer leaves a cut stream: what it holds is the start of the whole.
TEST_P(CutStreamInMode, ACutStreamHoldsTheModelSetsItGotThatFar) {
    const std::string stream = sample_stream(GetParam());
    const std::vector<std::string> whole = livestub::summarize_stream(stream).model_sets;
    for (size_t length = 0; length < stream.size(); ++length) {
        const std::vector<std::string> cut =
            livestub::summarize_stream(std::string_view(stream).substr(0, length)).model_sets;
        ASSERT_LE(cut.size(), whole.size()) << "cut at " << length;
        EXPECT_TRUE(std::equal(cut.begin(), cut.end(), whole.begin())) << "cut at " << length;
    }
}

INSTANTIATE_TEST_SUITE_P(StreamSummary, CutStreamInMode, testing::Values(0x1u, 0x3u), mode_name);

} // namespace
