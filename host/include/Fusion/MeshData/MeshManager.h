// The triangle meshes the host keeps for a face, and the way to compute a new one.
#pragma once

#include "Core/Base.h"

namespace adsk::fusion {

class TriangleMeshCalculator;
class TriangleMeshList;

class MeshManager : public core::Base {
public:
    ADSK_HOST_CLASS(fusion, MeshManager)

    /// Every mesh the host already made for display, possibly several at different tolerances;
    /// nothing is tessellated.
    virtual core::Ptr<TriangleMeshList> displayMeshes() const = 0;
    /// A calculator of a new mesh of the same geometry; null on failure.
    virtual core::Ptr<TriangleMeshCalculator> createMeshCalculator() const = 0;
};

} // namespace adsk::fusion
