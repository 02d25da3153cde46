// The mesh's object block: its arrays checked against each other, then written with its material.
#include "scene/TriangleObject.h"
#include "scene/Diffuse.h"
#include "sceneapi/qorSceneapi_oo.h"

#include <memory>
#include <utility>

namespace qor {
namespace {

// Copies the elements, so the caller's buffer may go once a setter returns; a `count` of 0 empties
// the array.
template <typename T> void replace(std::vector<T>& array, const T* values, size_t count) {
    array.assign(values, values + count);
}

} // namespace

TriangleObject::TriangleObject(std::string name) : LightGeometry(std::move(name)) {
    set_material(std::make_shared<Diffuse>("default"));
}

TriangleObject::~TriangleObject() = default;

void TriangleObject::set_vertices(const float* values, size_t count) {
    replace(vertices_, values, count);
}

void TriangleObject::set_triangles(const int32_t* values, size_t count) {
    replace(triangles_, values, count);
}

void TriangleObject::set_uvs(const float* values, size_t count) {
    replace(uvs_, values, count);
}

void TriangleObject::set_normals(const float* values, size_t count) {
    replace(normals_, values, count);
}

bool TriangleObject::validate() {
    // A definition has already been written and its arrays released: nothing left to check.
    if (is_defined()) {
        return true;
    }
    // Kept even when the mesh is written anyway: only missing triangles stop it, while mismatched
    // normals or uvs go out as they are and `emit` reports them afterwards.
    validation_message_ = findings();
    return !triangles_.empty();
}

std::string TriangleObject::findings() const {
    std::string message;
    if (!normals_.empty() && normals_.size() != vertices_.size()) {
        message += "Number of normals does not equal number of vertices";
    }
    // Three floats per vertex against two per uv, compared by cross-multiplying because a division
    // would round: 9 vertex floats need 6 uv floats (18 == 18), whereas 10 would seem to fit 6 if
    // 20 / 3 were cut to 6.
    if (!uvs_.empty() && 2 * vertices_.size() != 3 * uvs_.size()) {
        message += "Number of uvs(" + std::to_string(uvs_.size()) +
                   ")  does not match vertex count(" + std::to_string(vertices_.size()) + ")";
    }
    if (triangles_.empty()) {
        message += "No triangles defined";
    }
    return message;
}

void TriangleObject::write_geometry(qorSceneapi_oo& layer) {
    qorScene_api* api = layer.api();
    // The arrays are gone once the mesh is defined, so only the id that `define` stored is
    // written.
    if (is_defined()) {
        api->begin_geometry("instance");
        layer.set_int("id", static_cast<int32_t>(id()));
        api->end_geometry();
        return;
    }
    api->begin_geometry("triangles");
    layer.set_vector3f_array("vertices", vertices_);
    layer.set_int_array("triangles", triangles_);
    if (!uvs_.empty()) {
        layer.set_float_array("uv_tex", uvs_);
    }
    if (!normals_.empty()) {
        layer.set_vector3f_array("normals", normals_);
    }
    api->end_geometry();
}

void TriangleObject::read_arrays_when_written(std::unique_ptr<MeshArraysSource> source) {
    arrays_source_ = std::move(source);
    // Arrays set earlier are dropped here, so `validate` never judges them in place of what the
    // source delivers.
    release_arrays();
}

void TriangleObject::read_arrays() {
    if (arrays_source_) {
        arrays_source_->read_into(*this);
    }
}

// Moving empty vectors in gives the memory back; clear(), or assigning {}, would keep it.
void TriangleObject::release_arrays() {
    vertices_ = std::vector<float>();
    triangles_ = std::vector<int32_t>();
    uvs_ = std::vector<float>();
    normals_ = std::vector<float>();
}

void TriangleObject::emit(qorSceneapi_oo& layer) {
    read_arrays();
    if (validate()) {
        qorScene_api* api = layer.api();
        api->begin_object(name().c_str(), true);
        write_geometry(layer);
        // Written for an instance too: `define` leaves the material out, so each `emit` supplies
        // the current one.
        if (const auto surface = material()) {
            surface->emit(layer);
        }
        api->end_object();
    }
    // Also done when validation failed. Without a source the arrays stay, since nothing could
    // refill them for the next `emit`.
    if (arrays_source_) {
        release_arrays();
    }
    if (!validation_message_.empty()) {
        layer.report_error(validation_message_);
    }
}

void TriangleObject::define(qorSceneapi_oo& layer) {
    read_arrays();
    qorScene_api* api = layer.api();
    api->begin_object(name().c_str(), false);
    const int id = layer.next_object_id();
    write_geometry(layer);
    api->end_object();
    release_arrays();
    // With the source gone, `read_arrays` does nothing in later `emit`s.
    arrays_source_.reset();
    // Must follow `write_geometry`, which would otherwise write an instance of the id inside its
    // own definition.
    mark_defined(id);
}

uint64_t TriangleObject::data_size() {
    if (arrays_source_) {
        return arrays_source_->expected_size();
    }
    // Floats and 32-bit indices both take 4 bytes: 9 vertex floats and 3 indices make 12 elements,
    // 48 bytes. After `define` the result is 0 unless arrays are set again.
    const uint64_t elements = vertices_.size() + triangles_.size() + uvs_.size() + normals_.size();
    return 4 * elements;
}

} // namespace qor
