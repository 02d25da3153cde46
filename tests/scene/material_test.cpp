// Materials as scene API calls: the diffuse shader, definitions and shared or renamed materials.
#include "mesh_fixtures.h"
#include "scene/Diffuse.h"
#include "scene/TriangleObject.h"
#include "support/RecordingSceneApi.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using nimbrel_test::diffuse_calls;
using nimbrel_test::make_triangle;
using nimbrel_test::RecordedScene;
using nimbrel_test::triangle_calls;

TEST(Diffuse, WritesItsAnonymousShaderAsTheSurface) {
    RecordedScene scene;
    qor::Diffuse material("default");
    EXPECT_EQ(material.shader_type(), "qor_diffuse");
    scene.layer().emit(material);
    // The fixture's defaults apply: the name is "default" and the shader is number 1, the first
    // anonymous one in a fresh scene.
    EXPECT_EQ(scene.text(), diffuse_calls());
}

TEST(Material, DefinedMaterialIsEmittedAsAReference) {
    RecordedScene scene;
    qor::Diffuse material("red");
    EXPECT_FALSE(material.is_defined());
    // The definition passes false to begin_material where an emission in place passes true, and
    // from then on the material reports itself as defined.
    material.define(scene.layer());
    EXPECT_TRUE(material.is_defined());
    EXPECT_EQ(scene.recording().calls().front(), "begin_material(\"red\", false)");
    EXPECT_EQ(scene.recording().calls().back(), "end_material()");

    // Removes the recorded definition, so the text compared next holds the emission alone.
    scene.recording().clear();
    scene.layer().emit(material);
    EXPECT_EQ(scene.text(), "use_material(\"red\")\n");
}

// Sharing a pointer does not turn a material into a definition. Each object repeats the full block
// with a new anonymous shader, and as both objects go to one scene the shader number runs on from
// 1 to 2.
TEST(Material, SharedMaterialIsWrittenInFullInEveryObject) {
    RecordedScene scene;
    auto shared = std::make_shared<qor::Diffuse>("shared");
    auto first = make_triangle("first");
    auto second = make_triangle("second");
    first->set_material(shared);
    second->set_material(shared);
    scene.layer().emit(*first);
    scene.layer().emit(*second);

    EXPECT_EQ(scene.text(), triangle_calls("first", diffuse_calls("shared", 1)) +
                                triangle_calls("second", diffuse_calls("shared", 2)));
}

TEST(Material, RenamedMaterialWritesItsNewName) {
    RecordedScene scene;
    qor::Diffuse material("before");
    // The name is read when the material is emitted, so a change after construction still counts.
    material.set_name("after");
    scene.layer().emit(material);
    EXPECT_EQ(scene.recording().calls().front(), "begin_material(\"after\", true)");
}

} // namespace
