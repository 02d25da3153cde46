// Meshes as scene API calls: their arrays, the rules that check them and their definitions.
#include "mesh_fixtures.h"
#include "scene/Diffuse.h"
#include "scene/MeshArraysSource.h"
#include "scene/TriangleObject.h"
#include "support/RecordingSceneApi.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using nimbrel_test::diffuse_calls;
using nimbrel_test::make_triangle;
using nimbrel_test::RecordedScene;
using nimbrel_test::triangle_calls;

// Returns 0, 1, 2 and so on. The count is in single floats, as the mesh setters take it, so nine
// values are three vertices.
std::vector<float> floats(size_t count) {
    std::vector<float> values(count);
    for (size_t i = 0; i < count; ++i) {
        values[i] = static_cast<float>(i);
    }
    return values;
}

// All indices are zero, which is enough here because the validation cases vary only the lengths of
// the arrays.
std::vector<int32_t> indices(size_t count) {
    return std::vector<int32_t>(count, 0);
}

// Normals are set before uvs but written after them: the mesh has a fixed order of its own.
// Vertices and normals are recorded in groups of three, while uvs and indices come out as single
// values. No material was set, so the default one is written.
TEST(TriangleObject, WritesAllFourArraysInOrderAndTheDefaultMaterial) {
    RecordedScene scene;
    auto mesh = make_triangle("body");
    const std::vector<float> uvs = {0, 0, 1, 0, 0.5f, 1};
    const std::vector<float> normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    mesh->set_normals(normals.data(), normals.size());
    mesh->set_uvs(uvs.data(), uvs.size());
    scene.layer().emit(*mesh);
    EXPECT_EQ(scene.text(), std::string("begin_object(\"body\", true)\n"
                                        "begin_geometry(\"triangles\")\n"
                                        "attribute(\"vertices\", 0x8001, [0 0 0, 1 0 0, 0 1 0])\n"
                                        "attribute(\"triangles\", 0x8006, [0, 1, 2])\n"
                                        "attribute(\"uv_tex\", 0x8003, [0, 0, 1, 0, 0.5, 1])\n"
                                        "attribute(\"normals\", 0x8001, [0 0 1, 0 0 1, 0 0 1])\n"
                                        "end_geometry()\n") +
                                diffuse_calls() + "end_object()\n");
    EXPECT_EQ(mesh->validation_message(), "");
}

// One row of the rule table. The four counts are array lengths in single values, not in vertices
// or triangles, and an empty message means that no rule is broken.
struct ValidationCase {
    const char* name;
    size_t vertices, triangles, uvs, normals;
    // False when there are no triangles; wrong normal or uv counts are reported but do not keep
    // the object from being written.
    bool writes_object;
    const char* message;
};

class TriangleValidation : public testing::TestWithParam<ValidationCase> {};

TEST_P(TriangleValidation, WritesObjectAndDirectiveAsTheRulesSay) {
    const ValidationCase& c = GetParam();
    RecordedScene scene;
    qor::TriangleObject mesh("t");
    const auto vertices = floats(c.vertices), uvs = floats(c.uvs), normals = floats(c.normals);
    const auto triangles = indices(c.triangles);
    // Counts of zero are passed through the same setters, so an empty array and one that was never
    // set must behave alike.
    mesh.set_vertices(vertices.data(), vertices.size());
    mesh.set_triangles(triangles.data(), triangles.size());
    mesh.set_uvs(uvs.data(), uvs.size());
    mesh.set_normals(normals.data(), normals.size());
    scene.layer().emit(mesh);

    const auto& calls = scene.recording().calls();
    ASSERT_FALSE(calls.empty());
    // Compares two truth values, so the check works both ways: the object must open the recording
    // when the case says so and must be absent otherwise.
    EXPECT_EQ(calls.front() == "begin_object(\"t\", true)", c.writes_object);
    const std::string directive = std::string("error(\"") + c.message + "\")";
    // Tests the first character, which is the terminator when the message is empty.
    if (*c.message) {
        EXPECT_EQ(calls.back(), directive);
        // The error directive comes last in either case. Without an object it is the only call;
        // with one, the object's calls stand before it and the count is above 1.
        EXPECT_EQ(calls.size() == 1, !c.writes_object);
    } else {
        EXPECT_EQ(calls.back(), "end_object()");
    }
    // The message stays readable on the mesh after the emission and equals the text in the
    // directive.
    EXPECT_EQ(mesh.validation_message(), c.message);
}

// Nine vertex floats are three vertices, which call for nine normal floats and six uv floats; 4
// uvs or 6 normals break a rule, and 0 means the array is absent and is not checked. Several
// findings are joined without a separator, always normals, then uvs, then triangles. The name of
// each case becomes part of the test name, so it has to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Rules, TriangleValidation,
    testing::Values(
        ValidationCase{"complete", 9, 3, 0, 0, true, ""},
        ValidationCase{"matching_uvs_and_normals", 9, 3, 6, 9, true, ""},
        ValidationCase{"no_triangles", 9, 0, 0, 0, false, "No triangles defined"},
        ValidationCase{"nothing_at_all", 0, 0, 0, 0, false, "No triangles defined"},
        ValidationCase{"normal_count", 9, 3, 0, 6, true,
                       "Number of normals does not equal number of vertices"},
        ValidationCase{"uv_count", 9, 3, 4, 0, true,
                       "Number of uvs(4)  does not match vertex count(9)"},
        ValidationCase{"two_findings_without_triangles", 3, 0, 0, 6, false,
                       "Number of normals does not equal number of verticesNo triangles defined"},
        ValidationCase{"every_rule", 9, 0, 4, 3, false,
                       "Number of normals does not equal number of vertices"
                       "Number of uvs(4)  does not match vertex count(9)No triangles defined"}),
    [](const testing::TestParamInfo<ValidationCase>& info) { return info.param.name; });

// The first emission has 6 normal floats against 9 vertex floats and ends in an error; the second
// has matching arrays. The finding must not survive into the second one, so the message is rebuilt
// for each emission rather than appended to.
TEST(TriangleObject, EveryEmitRevalidates) {
    RecordedScene scene;
    auto mesh = make_triangle();
    const std::vector<float> short_normals(6, 0.0f);
    mesh->set_normals(short_normals.data(), short_normals.size());
    scene.layer().emit(*mesh);
    EXPECT_EQ(scene.recording().calls().back(),
              "error(\"Number of normals does not equal number of vertices\")");

    scene.recording().clear();
    const std::vector<float> normals(9, 0.0f);
    mesh->set_normals(normals.data(), normals.size());
    scene.layer().emit(*mesh);
    EXPECT_EQ(scene.recording().calls().back(), "end_object()");
    EXPECT_EQ(mesh->validation_message(), "");
}

TEST(TriangleObject, DefinitionIsWrittenOnceAndEmitsReferToItsId) {
    RecordedScene scene;
    auto mesh = make_triangle();
    const std::vector<float> normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    const std::vector<float> uvs = {0, 0, 1, 0, 0, 1};
    mesh->set_normals(normals.data(), normals.size());
    mesh->set_uvs(uvs.data(), uvs.size());
    // Floats and indices take 4 bytes each, so the 27 values make 108 bytes.
    EXPECT_EQ(mesh->data_size(), 4u * (9 + 3 + 6 + 9));

    mesh->define(scene.layer());
    // A definition passes false to begin_object, carries an id and has no material block; the
    // material is left to the emissions that refer to it.
    EXPECT_EQ(scene.text(), "begin_object(\"t\", false)\n"
                            "id(1)\n"
                            "begin_geometry(\"triangles\")\n"
                            "attribute(\"vertices\", 0x8001, [0 0 0, 1 0 0, 0 1 0])\n"
                            "attribute(\"triangles\", 0x8006, [0, 1, 2])\n"
                            "attribute(\"uv_tex\", 0x8003, [0, 0, 1, 0, 0, 1])\n"
                            "attribute(\"normals\", 0x8001, [0 0 1, 0 0 1, 0 0 1])\n"
                            "end_geometry()\n"
                            "end_object()\n");
    EXPECT_TRUE(mesh->is_defined());
    EXPECT_EQ(mesh->id(), 1);
    // Once defined, the mesh reports no data, because later emissions write only a reference.
    EXPECT_EQ(mesh->data_size(), 0u);

    scene.recording().clear();
    scene.layer().emit(*mesh);
    // The instance names the id in place of the arrays and adds its own material. Its shader is
    // number 1, since the definition created none.
    EXPECT_EQ(scene.text(), std::string("begin_object(\"t\", true)\n"
                                        "begin_geometry(\"instance\")\n"
                                        "attribute(\"id\", 6, 1)\n"
                                        "end_geometry()\n") +
                                diffuse_calls() + "end_object()\n");
}

TEST(TriangleObject, NullMaterialWritesObjectWithoutMaterialBlock) {
    RecordedScene scene;
    auto mesh = make_triangle();
    // Null is a valid choice and means no material; it does not bring back the default one.
    mesh->set_material(nullptr);
    scene.layer().emit(*mesh);
    EXPECT_EQ(scene.text(), triangle_calls("t", ""));
}

TEST(TriangleObject, NameAndMaterialCanBeReplaced) {
    RecordedScene scene;
    auto mesh = make_triangle("old");
    // The default material is there from construction, before anything is emitted.
    EXPECT_EQ(mesh->material()->name(), "default");
    auto red = std::make_shared<qor::Diffuse>("red");
    mesh->set_material(red);
    mesh->set_name("new");
    EXPECT_EQ(mesh->material(), red);
    EXPECT_EQ(mesh->name(), "new");
    scene.layer().emit(*mesh);
    EXPECT_EQ(scene.text(), triangle_calls("new", diffuse_calls("red")));
}

TEST(TriangleObject, SettersReplaceWholeArrays) {
    auto mesh = make_triangle();
    const float two[] = {5, 6};
    // Two floats do not make a vertex, but the setter takes any length; the rules are checked only
    // when the mesh is written.
    mesh->set_vertices(two, 2);
    // A null pointer with a count of zero empties the array.
    mesh->set_triangles(nullptr, 0);
    EXPECT_EQ(mesh->vertices(), std::vector<float>({5, 6}));
    EXPECT_TRUE(mesh->triangles().empty());
    // The size follows the new arrays: two floats of 4 bytes and no indices give 8.
    EXPECT_EQ(mesh->data_size(), 8u);
}

struct DeferredCase {
    const char* name;
    std::vector<float> vertices;
    std::vector<int32_t> triangles;
    std::vector<float> normals;
};

// Hands out one case's arrays, counting how often it is asked.
class CountedArrays final : public qor::MeshArraysSource {
public:
    // Keeps references only, so the case and the counter must outlive the mesh that owns this
    // source. The tests declare both before the mesh, which destroys them after it.
    CountedArrays(const DeferredCase& arrays, int& reads) : arrays_(arrays), reads_(reads) {}
    // Deliberately not the real size, which for the complete case is 4 * (9 + 3 + 9) = 84 bytes. A
    // data_size of 1000 can thus only come from this estimate.
    uint64_t expected_size() const override { return 1000; }
    void read_into(qor::TriangleObject& mesh) override {
        ++reads_;
        mesh.set_vertices(arrays_.vertices);
        mesh.set_triangles(arrays_.triangles);
        mesh.set_normals(arrays_.normals);
    }

private:
    const DeferredCase& arrays_;
    int& reads_;
};

// Looks at all four arrays, uvs included, so that a single one left behind after a write is
// noticed.
bool holds_arrays(const qor::TriangleObject& mesh) {
    return !mesh.vertices().empty() || !mesh.triangles().empty() || !mesh.normals().empty() ||
           !mesh.uvs().empty();
}

class ArraysReadWhenWritten : public testing::TestWithParam<DeferredCase> {
protected:
    /// What the mesh writes with the case's arrays set beforehand.
    static std::string text_with_arrays_set(const DeferredCase& c) {
        RecordedScene scene;
        qor::TriangleObject mesh("t");
        mesh.set_vertices(c.vertices);
        mesh.set_triangles(c.triangles);
        mesh.set_normals(c.normals);
        scene.layer().emit(mesh);
        return scene.text();
    }
};

TEST_P(ArraysReadWhenWritten, EachEmitReadsWritesAsIfSetAndReleases) {
    const DeferredCase& c = GetParam();
    // Recorded in a separate scene from a mesh that holds its arrays, so shader numbers start at 1
    // there as in each write below.
    const std::string expected = text_with_arrays_set(c);
    int reads = 0;
    qor::TriangleObject mesh("t");
    // Leftovers that must vanish as soon as the source is attached; if they stayed, data_size
    // would not rest on the source alone.
    const float stale[] = {7, 7, 7};
    mesh.set_vertices(stale, 3);
    mesh.read_arrays_when_written(std::make_unique<CountedArrays>(c, reads));
    EXPECT_FALSE(holds_arrays(mesh)) << "arrays set before are replaced";
    EXPECT_EQ(mesh.data_size(), 1000u) << "the source's expected size";

    // Writes twice to show that the source is kept after the first use. Each write reads once,
    // releases the arrays and goes back to reporting the expected size.
    for (int write = 1; write <= 2; ++write) {
        RecordedScene scene;
        scene.layer().emit(mesh);
        EXPECT_EQ(scene.text(), expected) << "write " << write;
        EXPECT_EQ(reads, write);
        EXPECT_FALSE(holds_arrays(mesh)) << "write " << write;
        EXPECT_EQ(mesh.data_size(), 1000u);
    }
}

// The two incomplete cases check that validation sees the arrays just read: 3 normal floats
// against 9 give an object followed by an error, and no triangles give the error alone. The arrays
// must be released on these paths too.
INSTANTIATE_TEST_SUITE_P(
    Meshes, ArraysReadWhenWritten,
    testing::Values(
        DeferredCase{
            "complete", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2}, {0, 0, 1, 0, 0, 1, 0, 0, 1}},
        DeferredCase{"short_normals", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2}, {0, 0, 1}},
        DeferredCase{"no_triangles", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {}, {}}),
    [](const testing::TestParamInfo<DeferredCase>& info) { return info.param.name; });

TEST(TriangleObject, ADefinitionReadsItsArraysOnceAndItsInstancesReadNothing) {
    const DeferredCase c{"triangle", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2}, {}};
    int reads = 0;
    qor::TriangleObject mesh("t");
    mesh.read_arrays_when_written(std::make_unique<CountedArrays>(c, reads));
    RecordedScene scene;
    mesh.define(scene.layer());
    EXPECT_NE(scene.text().find("attribute(\"vertices\""), std::string::npos) << scene.text();
    // Refers to the definition by its id, so the source is not asked again and the count stays at
    // 1.
    scene.layer().emit(mesh);
    EXPECT_EQ(reads, 1);
    EXPECT_FALSE(holds_arrays(mesh));
    // Zero rather than the source's 1000: after the definition there are no arrays left to write.
    EXPECT_EQ(mesh.data_size(), 0u);
    EXPECT_NE(scene.text().find("begin_geometry(\"instance\")"), std::string::npos);
}

} // namespace
