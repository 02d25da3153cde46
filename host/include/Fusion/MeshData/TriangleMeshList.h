// A list of triangle meshes.
#pragma once

#include "Core/Base.h"

#include <cstddef>

namespace adsk::fusion {

class TriangleMesh;

class TriangleMeshList : public core::Base {
public:
    ADSK_HOST_CLASS(fusion, TriangleMeshList)

    virtual size_t count() const = 0;
    /// Null on a bad index.
    virtual core::Ptr<TriangleMesh> item(size_t index) const = 0;
    /// The mesh with the tightest surface tolerance; null when the list is empty.
    virtual core::Ptr<TriangleMesh> bestMesh() const = 0;
};

} // namespace adsk::fusion
