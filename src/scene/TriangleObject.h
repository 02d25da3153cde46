// A triangle mesh: vertex positions, triangle indices and optional texture coordinates and normals.
#pragma once

#include "scene/LightGeometry.h"
#include "scene/MeshArraysSource.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qor {

/// Starts with a `Diffuse` material named "default". Before every `emit` of an undefined mesh the
/// arrays are validated: a mesh without triangles writes only an error directive, other findings
/// are written as an error directive after the object. A mesh given a source of its arrays reads
/// them at each `emit` (or `define`) and releases them once written, so that a scene holds at most
/// the arrays of the mesh being written.
class TriangleObject final : public LightGeometry {
public:
    explicit TriangleObject(std::string name);
    ~TriangleObject() override;

    void emit(qorSceneapi_oo& layer) override;
    /// Writes the "#define object" form with a fresh id, then empties the arrays; later `emit`s
    /// refer to the id. Call at most once, before the `emit`s that should refer to it.
    void define(qorSceneapi_oo& layer) override;
    /// The bytes of the arrays; for a mesh with a source, the source's expected size.
    uint64_t data_size() override;

    /// Each setter replaces the whole array with `count` elements (floats or ints, not vertices
    /// or triangles) copied from `values`.
    void set_vertices(const float* values, size_t count);
    void set_triangles(const int32_t* values, size_t count);
    void set_uvs(const float* values, size_t count);
    void set_normals(const float* values, size_t count);
    /// The same, taking the arrays over instead of copying them.
    void set_vertices(std::vector<float> values) { vertices_ = std::move(values); }
    void set_triangles(std::vector<int32_t> values) { triangles_ = std::move(values); }
    void set_uvs(std::vector<float> values) { uvs_ = std::move(values); }
    void set_normals(std::vector<float> values) { normals_ = std::move(values); }

    /// From now on the arrays come from `source` whenever the mesh is written, replacing any set
    /// before; until then, and after each write, they are empty.
    void read_arrays_when_written(std::unique_ptr<MeshArraysSource> source);

    const std::vector<float>& vertices() const { return vertices_; }
    const std::vector<int32_t>& triangles() const { return triangles_; }
    const std::vector<float>& uvs() const { return uvs_; }
    const std::vector<float>& normals() const { return normals_; }
    /// The findings of the last validation; empty when every rule held.
    const std::string& validation_message() const { return validation_message_; }
    /// What validating the arrays as they are now would find; empty when every rule holds.
    std::string findings() const;

private:
    /// Returns whether the mesh may be written.
    bool validate();
    void write_geometry(qorSceneapi_oo& layer);
    void read_arrays();
    void release_arrays();

    std::vector<float> vertices_;
    std::vector<int32_t> triangles_;
    std::vector<float> uvs_;
    std::vector<float> normals_;
    std::string validation_message_;
    std::unique_ptr<MeshArraysSource> arrays_source_;
};

} // namespace qor
