// The triangle meshes the host keeps for a face.
#pragma once

#include "Core/Base.h"

namespace adsk::fusion {

class TriangleMeshList;

class MeshManager : public core::Base {
public:
    ADSK_HOST_CLASS(fusion, MeshManager)

    /// Every mesh the host already made for display, possibly several at different tolerances;
    /// nothing is tessellated.
    virtual core::Ptr<TriangleMeshList> displayMeshes() const = 0;
};

} // namespace adsk::fusion
