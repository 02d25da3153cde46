// A triangle mesh in host centimetres; per-node arrays are interleaved.
#pragma once

#include "Core/Base.h"

#include <vector>

namespace adsk::fusion {

class TriangleMesh : public core::Base {
public:
    ADSK_HOST_CLASS(fusion, TriangleMesh)

    virtual int nodeCount() const = 0;
    virtual int triangleCount() const = 0;
    /// x, y, z per node.
    virtual std::vector<float> nodeCoordinatesAsFloat() const = 0;
    /// x, y, z per node.
    virtual std::vector<float> normalVectorsAsFloat() const = 0;
    /// u, v per node.
    virtual std::vector<float> textureCoordinatesAsFloat() const = 0;
    /// Three zero-based node indices per triangle.
    virtual std::vector<int> nodeIndices() const = 0;
    /// The surface tolerance the mesh was made with, in centimetres.
    virtual double surfaceTolerance() const = 0;
};

} // namespace adsk::fusion
