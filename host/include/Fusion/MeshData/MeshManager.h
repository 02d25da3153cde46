// The triangle meshes the host keeps for a face.
#pragma once

#include "Core/Base.h"

namespace adsk::fusion {

class TriangleMeshList;

class MeshManager : public core::Base {
public:
    ADSK_HOST_CLASS(fusion, MeshManager)

    /// The meshes the host already made for display; nothing is tessellated.
    virtual core::Ptr<TriangleMeshList> displayMeshes() const = 0;
};

} // namespace adsk::fusion
