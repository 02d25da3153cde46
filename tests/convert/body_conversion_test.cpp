// One body as scene groups: appearance groups in id order, the sources an appearance comes from,
// and the display mesh that stands for each face.
#include "convert/BodyConversion.h"

#include "convert/FusionExporter.h"
#include "convert/FusionMaterial.h"
#include "group_flag_names.h"
#include "scene/QorGroup.h"
#include "scene/TriangleObject.h"
#include "sim/SimDesign.h"
#include "support/case_names.h"

#include <gtest/gtest.h>

#include <limits>

using adsk::core::Ptr;
using adsk::sim::make;
using adsk::sim::SimAppearance;
using adsk::sim::SimBody;
using adsk::sim::SimFace;

namespace {

// Builds simulated bodies face by face, converts them and checks the resulting tree: a body group,
// one child group per appearance, and one mesh per face inside it. Each face's mesh carries a tag
// in its first coordinate, and layout() turns the tree into material names and tags, so one
// comparison covers grouping, order and the choice of mesh. The body and the context belong to the
// fixture, so a second convert() in a test sees the changes made since the first. The last tests
// convert a single triangle mesh without a body.
class BodyConversion : public ::testing::Test {
protected:
    // A scale of 1 leaves the coordinates as they are, so a tag written as 3 is read back as 3.
    BodyConversion() { context.length_scale = 1.0f; }

    FusionExporter context{nullptr, nullptr};
    Ptr<SimBody> body = make<SimBody>("Bracket");

    // The material name is derived from the id, so a name in an expected layout tells which id was
    // chosen.
    static Ptr<SimAppearance> appearance(const std::string& id) {
        return make<SimAppearance>(id, "Look " + id);
    }
    // One triangle; its first vertex tells the faces apart.
    static void add_mesh(const Ptr<SimFace>& face, float tag) {
        face->add_mesh({tag, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 1, 0, 0, 1, 0, 0, 1},
                       {0, 0, 1, 0, 0, 1}, {0, 1, 2});
    }

    std::shared_ptr<qor::QorGroup> convert(Ptr<SimAppearance> inherited = nullptr,
                                           bool visible = true) {
        // The body is read at the time of the call, so faces added after one conversion appear in
        // the next.
        return convert_body(context, body, inherited, visible);
    }
};

// A missing index throws out_of_range and a node of another type throws bad_cast, so a tree of the
// wrong shape fails the test instead of reading invalid memory.
const qor::QorGroup& group_at(const qor::QorGroup& group, size_t index) {
    return dynamic_cast<const qor::QorGroup&>(*group.groups().at(index));
}

qor::TriangleObject& mesh_at(const qor::QorGroup& group, size_t index) {
    return dynamic_cast<qor::TriangleObject&>(*group.nodes().at(index));
}

// Per appearance group: the material's name and the tags of its meshes.
std::vector<std::pair<std::string, std::vector<float>>> layout(const qor::QorGroup& body) {
    std::vector<std::pair<std::string, std::vector<float>>> out;
    for (size_t i = 0; i < body.groups().size(); ++i) {
        const qor::QorGroup& group = group_at(body, i);
        std::vector<float> tags;
        for (size_t j = 0; j < group.nodes().size(); ++j) {
            tags.push_back(mesh_at(group, j).vertices().at(0));
        }
        // Looks at the first mesh for the name, so an appearance group without meshes throws here
        // and fails the test. The other meshes' materials are not looked at.
        out.emplace_back(mesh_at(group, 0).material()->name(), tags);
    }
    return out;
}

} // namespace

TEST_F(BodyConversion, HiddenBodyOrBodyWithoutFacesIsAnEmptyGroup) {
    auto hidden = convert(nullptr, false);
    EXPECT_EQ(hidden->name(), "Bracket");
    EXPECT_EQ(nimbrel_test::flags_name(hidden->flags()), "empty body");
    EXPECT_TRUE(hidden->groups().empty());

    auto empty = convert();
    EXPECT_EQ(nimbrel_test::flags_name(empty->flags()), "empty body");
    EXPECT_TRUE(empty->groups().empty());

    // The body now has a face, so this time the empty result is due to the visibility flag alone.
    body->add_face(appearance("A"));
    EXPECT_TRUE(convert(nullptr, false)->groups().empty());
}

TEST_F(BodyConversion, FacesGroupByAppearanceInByteOrderOfTheId) {
    // The faces without an appearance of their own take B from the body, and the inherited one
    // passed to convert() is not used. Tags 1 and 3 therefore share a group, although face 2 was
    // added between them.
    body->appearance_ = appearance("B");
    add_mesh(body->add_face(), 1);                 // the body's B
    add_mesh(body->add_face(appearance("AB")), 2); // its own
    add_mesh(body->add_face(), 3);                 // B again
    add_mesh(body->add_face(appearance("A")), 4);
    auto group = convert(appearance("inherited, but the body has its own"));

    EXPECT_EQ(nimbrel_test::flags_name(group->flags()), "body");
    using Layout = decltype(layout(*group));
    // "A" sorts before "AB" as its prefix, and both before "B"; within a group the meshes keep the
    // order of the faces. The extra parentheses stop the preprocessor from splitting the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ(layout(*group), (Layout{{"Look A", {4}}, {"Look AB", {2}}, {"Look B", {1, 3}}}));
    for (size_t i = 0; i < group->groups().size(); ++i) {
        EXPECT_EQ(group_at(*group, i).name(), "Bracket");
        EXPECT_EQ(nimbrel_test::flags_name(group_at(*group, i).flags()), "appearance");
    }
    // One material per appearance group, shared by its meshes.
    const qor::QorGroup& b = group_at(*group, 2);
    EXPECT_EQ(mesh_at(b, 0).material(), mesh_at(b, 1).material());
}

// The host may hand out two objects for one appearance; only the id tells what looks alike.
TEST_F(BodyConversion, TheIdGroupsAndOrdersAndTheFirstObjectOfAnIdNamesTheMaterial) {
    add_mesh(body->add_face(make<SimAppearance>("B", "Brass")), 1);
    add_mesh(body->add_face(make<SimAppearance>("A", "Zinc")), 2);
    add_mesh(body->add_face(make<SimAppearance>("B", "Aged brass")), 3);
    using Layout = decltype(layout(*convert()));
    // Zinc comes first because its id A precedes B, though by name it would come last. Tag 3 joins
    // the group of tag 1 despite its other name. The operand of decltype is not evaluated, so the
    // alias above runs no conversion.
    EXPECT_EQ(layout(*convert()), (Layout{{"Zinc", {2}}, {"Brass", {1, 3}}}));
}

// The first byte of the two-byte id is 0xC3, or 195, and z is 122. Compared as signed characters
// 0xC3 would be -61 and the order would be reversed.
TEST_F(BodyConversion, BytesCompareUnsigned) {
    add_mesh(body->add_face(appearance("\xC3\xA9")), 1);
    add_mesh(body->add_face(appearance("z")), 2);
    using Layout = decltype(layout(*convert()));
    EXPECT_EQ(layout(*convert()), (Layout{{"Look z", {2}}, {"Look \xC3\xA9", {1}}}));
}

TEST_F(BodyConversion, FacesInheritTheOccurrenceAppearance) {
    add_mesh(body->add_face(), 1);
    add_mesh(body->add_face(appearance("own")), 2);
    using Layout = decltype(layout(*convert()));
    EXPECT_EQ(layout(*convert(appearance("inherited"))),
              (Layout{{"Look inherited", {1}}, {"Look own", {2}}}));
}

namespace {

struct SourceCase {
    const char* label;
    // The flags switch on, in turn, an appearance set on the body, an override source for the
    // body, an override source for the painted face, and an occurrence appearance passed to
    // convert().
    bool body_has_own;
    bool body_override;
    bool face_override;
    bool in_occurrence_with_one;
    std::vector<std::pair<std::string, std::vector<float>>> expected;
};

class AppearanceSource : public BodyConversion, public testing::WithParamInterface<SourceCase> {};

} // namespace

// The host answers every face and body with its current appearance; only the source tells an
// assignment from what the material shows.
TEST_P(AppearanceSource, AnOccurrenceAppearanceReachesFacesThatOnlyShowTheirMaterial) {
    const SourceCase& c = GetParam();
    // What the body shows when nothing was assigned to it. It appears in the result only if
    // neither the body nor the occurrence supplies an appearance.
    body->material_appearance_ = appearance("material");
    if (c.body_has_own) {
        body->appearance_ = appearance("body");
    }
    if (c.body_override) {
        body->own_source_ = adsk::core::OverrideAppearanceSource;
    }
    add_mesh(body->add_face(), 1);
    // This face has an appearance of its own in all the cases and keeps it, whether or not its
    // source is marked as an override.
    auto painted = body->add_face(appearance("face"));
    if (c.face_override) {
        painted->own_source_ = adsk::core::OverrideAppearanceSource;
    }
    add_mesh(painted, 2);
    add_mesh(body->add_face(), 3);
    // Tags 1 and 3 follow the body: its own appearance first, then the occurrence's, then the
    // material's. The position of their group follows from the id: body sorts before face, while
    // material and occurrence sort after it.
    EXPECT_EQ(layout(*convert(c.in_occurrence_with_one ? appearance("occurrence") : nullptr)),
              c.expected);
}

// The body override case expects the same as the body's own appearance without the flag, and the
// face override case the same as the first one, so the flag must not change a result that an
// assigned appearance already decides.
INSTANTIATE_TEST_SUITE_P(
    BodyConversion, AppearanceSource,
    testing::Values(SourceCase{"material only, in an occurrence with one",
                               false,
                               false,
                               false,
                               true,
                               {{"Look face", {2}}, {"Look occurrence", {1, 3}}}},
                    SourceCase{"material only, no occurrence appearance",
                               false,
                               false,
                               false,
                               false,
                               {{"Look face", {2}}, {"Look material", {1, 3}}}},
                    SourceCase{"the body's own wins over the occurrence",
                               true,
                               false,
                               false,
                               true,
                               {{"Look body", {1, 3}}, {"Look face", {2}}}},
                    SourceCase{"a body override is its own",
                               true,
                               true,
                               false,
                               true,
                               {{"Look body", {1, 3}}, {"Look face", {2}}}},
                    SourceCase{"a face override is its own",
                               false,
                               false,
                               true,
                               true,
                               {{"Look face", {2}}, {"Look occurrence", {1, 3}}}}),
    nimbrel_test::LabelName());

TEST_F(BodyConversion, FacesWithoutAnyAppearanceFormTheFirstGroup) {
    // No appearance and an appearance with an empty id are two groups, the former first: tags 2
    // and 4, then tag 1, then A with tag 3. A key made of the id alone would merge the first two.
    add_mesh(body->add_face(appearance("")), 1); // an empty id is still an appearance
    add_mesh(body->add_face(), 2);
    add_mesh(body->add_face(appearance("A")), 3);
    add_mesh(body->add_face(), 4);
    auto group = convert();
    using Layout = decltype(layout(*group));
    EXPECT_EQ(layout(*group),
              (Layout{{"Generic material", {2, 4}}, {"Look ", {1}}, {"Look A", {3}}}));
    auto material =
        std::dynamic_pointer_cast<FusionMaterial>(mesh_at(group_at(*group, 0), 0).material());
    ASSERT_TRUE(material);
    EXPECT_EQ(material->diffuse_colour(), (std::array<float, 3>{1, 1, 1}));
}

namespace {

struct ToleranceCase {
    const char* label;
    std::vector<double> tolerances;
    // The tag of the mesh that should be written, which is its position in tolerances counted from
    // 1.
    float written;
};

class DisplayMeshChoice : public BodyConversion,
                          public testing::WithParamInterface<ToleranceCase> {};

} // namespace

// The host keeps every display mesh it made of a face; the tightest one stands for the surface.
TEST_P(DisplayMeshChoice, OneMeshPerFaceTheTightestOfItsDisplayMeshes) {
    const ToleranceCase& c = GetParam();
    auto face = body->add_face(appearance("A"));
    for (size_t i = 0; i < c.tolerances.size(); ++i) {
        add_mesh(face, static_cast<float>(i + 1));
        // add_mesh() appended the display mesh just before, so the last item is the one that
        // belongs to this tolerance.
        face->mesh_manager_->display_meshes_->items.back()->surface_tolerance_ = c.tolerances[i];
    }
    // A second face with the same appearance lands in the same group. Two nodes in total then mean
    // one mesh per face; writing all the display meshes of a two-tolerance case would give three.
    add_mesh(body->add_face(appearance("A")), 9);
    auto group = convert();
    const qor::QorGroup& meshes = group_at(*group, 0);
    ASSERT_EQ(meshes.nodes().size(), 2u);
    EXPECT_EQ(mesh_at(meshes, 0).vertices().at(0), c.written);
    EXPECT_EQ(mesh_at(meshes, 0).name(), "Bracket");
    EXPECT_EQ(mesh_at(meshes, 1).vertices().at(0), 9);
}

// Infinity marks a mesh without a stated tolerance, so any finite tolerance is tighter than it.
const double unknown = std::numeric_limits<double>::infinity();
// On a tie the first mesh stays: 0.05 against 0.05 gives 1, and three unknowns also give 1. With
// two unknowns before 0.2, the third is the tightest and gives 3.
INSTANTIATE_TEST_SUITE_P(
    BodyConversion, DisplayMeshChoice,
    testing::Values(ToleranceCase{"tighter second", {0.1, 0.01}, 2},
                    ToleranceCase{"tighter first", {0.01, 0.1}, 1},
                    ToleranceCase{"equal", {0.05, 0.05}, 1},
                    ToleranceCase{"none given", {unknown, unknown, unknown}, 1},
                    ToleranceCase{"only the third given", {unknown, unknown, 0.2}, 3}),
    nimbrel_test::LabelName());

// A face the host has not drawn is meshed by the host's calculator; one that the calculator cannot
// mesh either is counted against its body.
TEST_F(BodyConversion, AFaceWithoutDisplayMeshesIsCalculatedOrCountedAndAMissingListRaises) {
    // Four faces of one appearance: the first has only a calculated mesh (tag 7), the second is
    // drawn (tag 2), and the last two have neither.
    auto undrawn = body->add_face(appearance("A"));
    auto calculated = make<adsk::sim::SimTriangleMesh>();
    calculated->coordinates = {7, 0, 0, 1, 0, 0, 0, 1, 0};
    calculated->indices = {0, 2, 1};
    undrawn->mesh_manager_->calculated_mesh_ = calculated;
    add_mesh(body->add_face(appearance("A")), 2);
    auto unmeshable = body->add_face(appearance("A"));
    body->add_face(appearance("A"));
    auto group = convert();
    // The calculated mesh takes its place in face order, ahead of the drawn one, and the two faces
    // without a mesh leave no empty node behind.
    EXPECT_EQ(layout(*group), (decltype(layout(*group)){{"Look A", {7, 2}}}));
    EXPECT_EQ(mesh_at(group_at(*group, 0), 0).triangles(), (std::vector<int>{0, 2, 1}));
    // The list records the calculators the host was asked for: a single one for this face, at
    // normal quality.
    const auto& calculators = undrawn->mesh_manager_->calculators;
    ASSERT_EQ(calculators.size(), 1u);
    EXPECT_EQ(calculators[0]->quality_, adsk::fusion::NormalQualityTriangleMesh);
    EXPECT_TRUE(body->faces_->items[1]->mesh_manager_->calculators.empty())
        << "a drawn face is written as drawn";
    EXPECT_EQ(unmeshable->mesh_manager_->calculators.size(), 1u);
    // Counted under the body's name, one for each of the two faces that yielded no mesh. The
    // conversion still completes for the others.
    EXPECT_EQ(context.faces_without_mesh, (std::map<std::string, size_t>{{"Bracket", 2}}));

    // An empty list of display meshes leads to the calculator, as above; a missing list is an
    // error of the host and raises an exception even though a calculated mesh is available.
    body->faces_->items[0]->mesh_manager_->display_meshes_ = nullptr;
    EXPECT_THROW(convert(), std::exception);
}

TEST(TriangleMeshConversion, ScalesCoordinatesOnlyAndKeepsTheWinding) {
    FusionExporter context(nullptr, nullptr);
    context.length_scale = 10.0f;
    auto mesh = make<adsk::sim::SimTriangleMesh>();
    mesh->coordinates = {1, 2, 3, 0.1f, 0, 0, 0, 0, -2.5f};
    mesh->normals = {0, 0, 1, 0, 1, 0, 1, 0, 0};
    // Normals and texture coordinates are compared with the input itself, as a length scale
    // applies to positions only. A scaled normal would no longer have unit length.
    mesh->uvs = {0.25f, 0.5f, 1, 0, 0, 1};
    mesh->indices = {0, 2, 1};
    auto node = convert_triangle_mesh(context, mesh);
    // The mesh conversion leaves the name empty; the body's name on a node, as checked for the
    // display meshes, is added by the body conversion.
    EXPECT_EQ(node->name(), "");
    // The product 0.1f * 10.0f is formed in float here as well, since the comparison of the
    // vectors is exact.
    EXPECT_EQ(node->vertices(), (std::vector<float>{10, 20, 30, 0.1f * 10.0f, 0, 0, 0, 0, -25}));
    EXPECT_EQ(node->normals(), mesh->normals);
    EXPECT_EQ(node->uvs(), mesh->uvs);
    EXPECT_EQ(node->triangles(), (std::vector<int32_t>{0, 2, 1}));
}

TEST(TriangleMeshConversion, AbsentArraysBecomeEmpty) {
    FusionExporter context(nullptr, nullptr);
    // A mesh fresh from make() has had no arrays filled in, and the conversion still returns a
    // node, not null.
    auto node = convert_triangle_mesh(context, make<adsk::sim::SimTriangleMesh>());
    EXPECT_TRUE(node->vertices().empty());
    EXPECT_TRUE(node->normals().empty());
    EXPECT_TRUE(node->uvs().empty());
    EXPECT_TRUE(node->triangles().empty());
}
