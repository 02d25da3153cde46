// The material made from a host appearance: its name, its diffuse colour and its texture file.
#include "convert/FusionMaterial.h"

#include "sim/SimAppearance.h"
#include "support/RecordingSceneApi.h"

#include <gtest/gtest.h>

using adsk::core::Ptr;
using adsk::sim::make;
using adsk::sim::SimAppearance;

namespace {

// Builds a FusionMaterial from in-memory appearances and checks what it takes from them and which
// scene calls it writes. Each case adds its colour properties first and constructs the material
// last, because construction is what walks the properties. The order in which properties are added
// matters, since a later one can override an earlier one. The two shader graph cases compare the
// recorded calls as one text, so call order, ids and number format all count.
Ptr<SimAppearance> appearance(const std::string& name = "Paint") {
    return make<SimAppearance>("id-" + name, name);
}

// Channels here run from 0 to 1, while add_color takes 0 to 255. EXPECT_EQ compares the three
// floats exactly, without a tolerance.
std::array<float, 3> colour(float r, float g, float b) {
    return {r, g, b};
}

} // namespace

TEST(FusionMaterial, NullAppearanceIsWhiteGenericMaterial) {
    FusionMaterial material(nullptr);
    EXPECT_EQ(material.name(), "Generic material");
    EXPECT_EQ(material.shader_type(), "qor_diffuse");
    EXPECT_EQ(material.diffuse_colour(), colour(1, 1, 1));
    EXPECT_EQ(material.texture_path(), "");
}

namespace {

class DiffuseId : public testing::TestWithParam<const char*> {};

} // namespace

TEST_P(DiffuseId, DiffuseColourFromEachDiffuseIdInSinglePrecision) {
    auto paint = appearance();
    // Half transparent: the opacity stays out of the colour.
    paint->add_color(GetParam(), 255, 128, 0, 128);
    FusionMaterial material(paint);
    EXPECT_EQ(material.name(), "Paint");
    // If the opacity of 128 were multiplied in, red would come out near 0.502 instead of 1. The
    // next line checks the same green again as a decimal, within gtest's float tolerance.
    EXPECT_EQ(material.diffuse_colour(), colour(1.0f, 128.0f / 255.0f, 0.0f));
    EXPECT_FLOAT_EQ(material.diffuse_colour()[1], 0.5019608f);
}

INSTANTIATE_TEST_SUITE_P(FusionMaterial, DiffuseId,
                         testing::Values("opaque_albedo", "metal_f0", "metal_color",
                                         "generic_diffuse", "transparent_color"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // The id becomes part of the test name, so it must be unique and hold
                             // nothing but letters, digits and underscores.
                             return std::string(info.param);
                         });

TEST(FusionMaterial, LaterDiffusePropertyWinsAndOtherIdsAreIgnored) {
    auto paint = appearance();
    paint->add_color("generic_diffuse", 10, 20, 30);
    // 51, 102 and 255 over 255 give the expected 0.2, 0.4 and 1. The black property after it would
    // win if its id counted.
    paint->add_color("opaque_albedo", 51, 102, 255);
    paint->add_color("surface_tint", 0, 0, 0);
    EXPECT_EQ(FusionMaterial(paint).diffuse_colour(), colour(0.2f, 0.4f, 1.0f));
}

TEST(FusionMaterial, LastTextureFileOfAnyColourPropertyWins) {
    auto wood = appearance("Wood");
    wood->add_color("generic_diffuse", 255, 0, 0)->connect_image("first.png");
    // This id gives no colour but still gives the texture: the file may come from any colour
    // property, the colour from diffuse ids alone. The backslashes and the space must come through
    // unchanged.
    wood->add_color("bump_colour", 0, 0, 0)->connect_image("C:\\textures\\oak grain.jpg");
    FusionMaterial material(wood);
    EXPECT_EQ(material.texture_path(), "C:\\textures\\oak grain.jpg");
    // The colour of a property whose id is not a diffuse id never counts.
    EXPECT_EQ(material.diffuse_colour(), colour(1, 0, 0));
}

TEST(FusionMaterial, ALaterImageWithoutFileNameClearsTheTexture) {
    auto wood = appearance("Wood");
    wood->add_color("generic_diffuse", 0, 0, 255)->connect_image("oak.png");
    // A texture drives this colour, so it has no colour value to take.
    auto driven = wood->properties_->add<adsk::sim::SimColorProperty>("opaque_albedo");
    driven->connect_image("");
    FusionMaterial material(wood);
    EXPECT_EQ(material.texture_path(), "");
    EXPECT_EQ(material.diffuse_colour(), colour(0, 0, 1));
}

TEST(FusionMaterial, MissingPropertyRaisesTheHostError) {
    auto broken = appearance();
    broken->properties_->items.push_back(nullptr);
    // The braces are needed: FusionMaterial(broken) as a statement of its own would declare a new
    // variable called broken and not convert anything.
    EXPECT_THROW(FusionMaterial{broken}, std::exception);
}

TEST(FusionMaterial, UntexturedShaderGraph) {
    auto paint = appearance();
    paint->add_color("generic_diffuse", 255, 128, 0);
    nimbrel_test::RecordedScene scene;
    FusionMaterial(paint).write_shader(scene.layer());
    EXPECT_EQ(scene.text(), "begin_shader_id(\"qor_diffuse\", 1)\n"
                            "attribute(\"diffuse\", 1, 1 0.5019608 0)\n"
                            "end_shader()\n"
                            "assign_shader_id(0, 1)\n");
}

TEST(FusionMaterial, TexturedShaderGraphLinksTheDiffuseColour) {
    auto wood = appearance("Wood");
    wood->add_color("generic_diffuse", 255, 255, 255)->connect_image("oak.png");
    nimbrel_test::RecordedScene scene;
    FusionMaterial(wood).write_shader(scene.layer());
    // The texture shader must be complete before the diffuse shader can link to it by id, so it
    // takes id 1, the diffuse shader takes 2, and the final assignment names 2. The plain colour
    // is still written ahead of the link.
    EXPECT_EQ(scene.text(), "begin_shader_id(\"texture2_rgb\", 1)\n"
                            "attribute(\"uv_projection\", 6, 4)\n"
                            "attribute(\"uv_flags\", 6, 44)\n"
                            "attribute(\"texture\", 10, \"oak.png\")\n"
                            "end_shader()\n"
                            "begin_shader_id(\"qor_diffuse\", 2)\n"
                            "attribute(\"diffuse\", 1, 1 1 1)\n"
                            "link_shader_id(\"diffuse\", 1)\n"
                            "end_shader()\n"
                            "assign_shader_id(0, 2)\n");
}
