// Where a mesh takes its arrays from when it reads them only as it is written.
#pragma once

#include <cstdint>

namespace qor {

class TriangleObject;

/// Lets a scene hold many meshes without their arrays: each mesh reads its arrays from its source
/// when it is written and releases them once they have been passed on.
class MeshArraysSource {
public:
    virtual ~MeshArraysSource() = default;
    /// Bytes the arrays are expected to take, known before they are read.
    virtual uint64_t expected_size() const = 0;
    /// Sets every array of `mesh`.
    virtual void read_into(TriangleObject& mesh) = 0;
};

} // namespace qor
