// The option module and the camera as scene API calls, and the nodes that are never defined.
#include "scene/DefaultRTModule.h"
#include "scene/LightCamera.h"
#include "scene/QorGroup.h"
#include "support/RecordingSceneApi.h"
#include "support/case_names.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {

using nimbrel_test::RecordedScene;

// The order of the options is part of the expectation, since the whole text is compared. No
// import_use_camera line appears, because that option is left out until a camera name is set.
TEST(DefaultRTModule, WritesEveryOptionWithItsInitialValueInOrder) {
    RecordedScene scene;
    qor::DefaultRTModule module;
    EXPECT_EQ(module.name(), "qorrtopt.so");
    scene.layer().emit(module);
    EXPECT_EQ(scene.text(), "begin_load(\"qorrtopt.so\")\n"
                            "attribute(\"import_mode\", 7, 1)\n"
                            "attribute(\"import_merge_groups\", 7, 1)\n"
                            "attribute(\"import_merge_objects\", 7, 1)\n"
                            "attribute(\"import_up_vector\", 6, 0)\n"
                            "attribute(\"meter_scale\", 3, 1)\n"
                            "attribute(\"import_keep_original\", 7, 0)\n"
                            "attribute(\"import_center_geometry\", 7, 1)\n"
                            "attribute(\"import_snap_to_ground\", 7, 0)\n"
                            "attribute(\"import_adjust_camera\", 7, 1)\n"
                            "attribute(\"import_adjust_environment\", 7, 1)\n"
                            "attribute(\"ext\", 7, 1)\n"
                            "end_load()\n");
}

// Every setter is given a value other than the initial one, so a setter that did nothing would
// leave its old value in the text. The import mode and the two merge options are not touched here
// and keep their 1.
TEST(DefaultRTModule, SettersChangeTheirOptionAndUseCameraComesBeforeExt) {
    RecordedScene scene;
    qor::DefaultRTModule module;
    module.set_up_vector(2);
    // Recorded as 0.001, the short form of the float; camera vectors, which are widened to double,
    // show their extra digits instead.
    module.set_meter_scale(0.001f);
    module.set_keep_original(true);
    module.set_center_geometry(false);
    module.set_snap_to_ground(true);
    module.set_adjust_camera(false);
    module.set_adjust_environment(false);
    // Adds a line rather than changing one, and its place is fixed: after
    // import_adjust_environment and before ext, which stays last.
    module.set_use_camera("Active Camera");
    scene.layer().emit(module);
    EXPECT_EQ(scene.text(), "begin_load(\"qorrtopt.so\")\n"
                            "attribute(\"import_mode\", 7, 1)\n"
                            "attribute(\"import_merge_groups\", 7, 1)\n"
                            "attribute(\"import_merge_objects\", 7, 1)\n"
                            "attribute(\"import_up_vector\", 6, 2)\n"
                            "attribute(\"meter_scale\", 3, 0.001)\n"
                            "attribute(\"import_keep_original\", 7, 1)\n"
                            "attribute(\"import_center_geometry\", 7, 0)\n"
                            "attribute(\"import_snap_to_ground\", 7, 1)\n"
                            "attribute(\"import_adjust_camera\", 7, 0)\n"
                            "attribute(\"import_adjust_environment\", 7, 0)\n"
                            "attribute(\"import_use_camera\", 10, \"Active Camera\")\n"
                            "attribute(\"ext\", 7, 1)\n"
                            "end_load()\n");
}

// The part that perspective and orthographic cameras have in common, between the projection lines
// and the vectors. The shader is closed before the reflection map attribute refers to it, and it
// is number 1 because each test using this text emits one camera into a fresh scene.
const char* environment_calls = "begin_shader(null, \"qor_envmap\")\n"
                                "attribute(\"texture\", 10, \"startup.hdr\")\n"
                                "attribute(\"format\", 6, 3)\n"
                                "attribute(\"radius\", 3, 25)\n"
                                "current_shader()\n"
                                "end_shader()\n"
                                "attribute(\"reflection map\", 0x10000, <shader 1>)\n";

// The vectors are left unset, which fixes their initial values: position at the origin, direction
// along negative z and up along positive y. They are written even though nobody set them.
TEST(LightCamera, PerspectiveCameraWritesFovEnvironmentAndVectors) {
    RecordedScene scene;
    qor::LightCamera camera("Active Camera");
    camera.set_fov(45);
    scene.layer().emit(camera);
    EXPECT_EQ(scene.text(), std::string("begin_camera(\"Active Camera\")\n"
                                        "attribute(\"projection\", 10, \"perspective\")\n"
                                        "attribute(\"fov\", 3, 45)\n") +
                                environment_calls +
                                "attribute(\"position\", 5, 0 0 0)\n"
                                "attribute(\"direction\", 5, 0 0 -1)\n"
                                "attribute(\"up\", 5, 0 1 0)\n"
                                "end_camera()\n");
}

TEST(LightCamera, OnlyProjectionOneIsOrthographic) {
    // Values on both sides of 1, including a negative one, must all fall back to perspective
    // rather than fail. Each pass uses a new scene so that the call positions below count from its
    // own begin_camera.
    for (const int32_t projection : {0, 2, -1}) {
        RecordedScene scene;
        qor::LightCamera camera("c");
        camera.set_projection(projection);
        scene.layer().emit(camera);
        EXPECT_EQ(scene.recording().calls().at(1), "attribute(\"projection\", 10, \"perspective\")")
            << projection;
        // 60 is the initial field of view, as this camera never had one set.
        EXPECT_EQ(scene.recording().calls().at(2), "attribute(\"fov\", 3, 60)") << projection;
    }
    RecordedScene scene;
    qor::LightCamera camera("c");
    // With projection 1 a window attribute takes the place of fov; the environment and the vectors
    // are written as for a perspective camera.
    camera.set_projection(1);
    scene.layer().emit(camera);
    EXPECT_EQ(scene.text(), std::string("begin_camera(\"c\")\n"
                                        "attribute(\"projection\", 10, \"orthographic\")\n"
                                        "attribute(\"window\", 15, 0 0 0 0)\n") +
                                environment_calls +
                                "attribute(\"position\", 5, 0 0 0)\n"
                                "attribute(\"direction\", 5, 0 0 -1)\n"
                                "attribute(\"up\", 5, 0 1 0)\n"
                                "end_camera()\n");
}

// The setters take floats and the scene gets doubles, with nothing rounded or normalized in
// between. 0.1f therefore appears as 0.10000000149011612, the exact float value seen as a double.
TEST(LightCamera, VectorSettersOnlyWidenTheirValues) {
    RecordedScene scene;
    qor::LightCamera camera("c");
    camera.set_position(0.1f, -2.5f, 1e7f);
    camera.set_direction(0.6f, 0.8f, 0);
    // A vector of length 3 on purpose: if the camera normalized it, the recorded line would read 0
    // 0 1.
    camera.set_up(0, 0, 3);
    scene.layer().emit(camera);
    const auto& calls = scene.recording().calls();
    // The negative offsets below reach back four calls from the end, so a shorter recording has to
    // stop the test before they are evaluated.
    ASSERT_GE(calls.size(), 4u);
    // Counted from the end, -1 is end_camera, which puts up at -2, direction at -3 and position at
    // -4. This avoids depending on how many calls the environment takes.
    EXPECT_EQ(calls.end()[-4], "attribute(\"position\", 5, 0.10000000149011612 -2.5 1e+07)");
    EXPECT_EQ(calls.end()[-3],
              "attribute(\"direction\", 5, 0.6000000238418579 0.800000011920929 0)");
    EXPECT_EQ(calls.end()[-2], "attribute(\"up\", 5, 0 0 3)");
}

struct NodeKind {
    const char* label;
    // A factory instead of a finished node, because the test needs two equal but independent
    // nodes: one that is only emitted and one that is defined first.
    std::function<std::shared_ptr<qor::LightNode>()> make;
};

class NodeWrittenInPlace : public testing::TestWithParam<NodeKind> {};

// Groups, modules and cameras are always written in place: a definition writes nothing and
// leaves the emission whole.
TEST_P(NodeWrittenInPlace, IsNeverDefined) {
    RecordedScene fresh;
    // The text of a node that was never defined is the yardstick. It is recorded in its own scene,
    // so anonymous shader numbers start at 1 on both sides and the camera's texts can match.
    GetParam().make()->emit(fresh.layer());

    RecordedScene scene;
    std::shared_ptr<qor::LightNode> node = GetParam().make();
    // Calling define must be harmless here: nothing is recorded, and the node must not claim to be
    // defined, as no definition exists that a later emission could refer to.
    node->define(scene.layer());
    EXPECT_FALSE(node->is_defined());
    EXPECT_EQ(scene.text(), "");
    node->emit(scene.layer());
    EXPECT_EQ(scene.text(), fresh.text());
}

// To cover another node that is written in place, add a label and a factory here; the test body
// needs no change.
const NodeKind in_place_kinds[] = {
    {"group",
     [] {
         auto group = std::make_shared<qor::QorGroup>("g");
         // Gives the group something to write besides its begin and end lines, so an emission cut
         // short by define would be noticed.
         group->set_flags(1);
         return group;
     }},
    {"module", [] { return std::make_shared<qor::DefaultRTModule>(); }},
    {"camera", [] { return std::make_shared<qor::LightCamera>("c"); }},
};
INSTANTIATE_TEST_SUITE_P(LightNodes, NodeWrittenInPlace, testing::ValuesIn(in_place_kinds),
                         nimbrel_test::LabelName());

} // namespace
