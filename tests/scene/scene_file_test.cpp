// Whole scene files written by the real writer from scene nodes.
#include "scene/DefaultRTModule.h"
#include "scene/Diffuse.h"
#include "scene/LightCamera.h"
#include "scene/QorGroup.h"
#include "scene/TriangleObject.h"
#include "sceneapi/LightFileFactory.h"
#include "sceneapi/qorSceneapi_oo.h"
#include "support/file_bytes.h"
#include "support/golden.h"
#include "support/scratch_dir.h"

#include "mesh_fixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using nimbrel_test::make_triangle;

/// Exports like the export command does: header, banner and version, `set_mode` (1), then
/// `content`; returns the bytes of the file.
std::string export_scene(const std::function<void(qor::qorSceneapi_oo&)>& content) {
    // The directory has to outlive the read at the end of the function, so it is declared outside
    // the inner block.
    nimbrel_test::ScratchDir dir("nimbrel-scene");
    const std::string path = (dir.path() / "scene.nbs").string();
    {
        // The layer is built on the factory, so the factory is declared first and destroyed last.
        qor::LightFileFactory factory(path);
        qor::qorSceneapi_oo layer(factory);
        layer.api()->set_mode(1);
        content(layer);
        // Closing comes before the read, so that the file is complete when its bytes are compared.
        factory.close();
    }
    return nimbrel_test::read_file(path);
}

// The smallest file with both parts of an export: the module's options first, then a group with
// flags and one triangle.
TEST(SceneFile, WorkedExample) {
    const std::string text = export_scene([](qor::qorSceneapi_oo& layer) {
        qor::DefaultRTModule options;
        layer.emit(options);
        qor::QorGroup group("g");
        group.set_flags(1);
        group.add_child(make_triangle("t"));
        layer.emit(group);
    });
    nimbrel_test::expect_golden("sceneapi/worked_example.nbs", text);
}

TEST(SceneFile, CameraBlock) {
    const std::string text = export_scene([](qor::qorSceneapi_oo& layer) {
        qor::LightCamera camera("Active Camera");
        camera.set_fov(45);
        // Mixes whole, fractional and negative values to fix how the writer prints them. Values
        // such as 0.6f also go through the widening from float to double.
        camera.set_position(10, 20.5f, -30);
        camera.set_direction(0, 0.6f, -0.8f);
        camera.set_up(0, 0.8f, 0.6f);
        layer.emit(camera);
    });
    nimbrel_test::expect_golden("scene/camera.nbs", text);
}

TEST(SceneFile, MaterialsInFullAndByReference) {
    const std::string text = export_scene([](qor::qorSceneapi_oo& layer) {
        auto red = std::make_shared<qor::Diffuse>("red");
        // Writes the definition ahead of the group, so the name is known in the file before the
        // mesh refers to it.
        red->define(layer);
        qor::QorGroup group("materials");
        // This mesh keeps its default material, which was not defined and so is written out in
        // place.
        group.add_child(make_triangle("in full"));
        auto by_reference = make_triangle("by reference");
        by_reference->set_material(red);
        group.add_child(by_reference);
        layer.emit(group);
    });
    nimbrel_test::expect_golden("scene/materials.nbs", text);
}

// Puts three meshes in one group: one written as an instance of its definition, one written with a
// finding, and one that yields a finding but no object.
TEST(SceneFile, DefinedMeshAndMeshFindings) {
    const std::string text = export_scene([](qor::qorSceneapi_oo& layer) {
        auto defined = make_triangle("shape");
        // The vertex data goes into the file here; the group below then refers to it by id.
        defined->define(layer);
        qor::QorGroup group("meshes");
        const double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.1, 2, 3, 1};
        group.set_matrix(m);
        group.add_child(defined);
        auto short_normals = make_triangle("short normals");
        // Six values against the nine of the vertices: the object is still written and an error
        // line follows it.
        const float normals[] = {0, 0, 1, 0, 0, 1};
        short_normals->set_normals(normals, 6);
        group.add_child(short_normals);
        // Without triangles there is no object to write, so just the error line is left in the
        // group.
        group.add_child(std::make_shared<qor::TriangleObject>("empty"));
        layer.emit(group);
    });
    nimbrel_test::expect_golden("scene/meshes.nbs", text);
}

} // namespace
