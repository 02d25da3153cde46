// Computes a new triangle mesh of a body or face, at tolerances the caller sets.
#pragma once

#include "Core/Base.h"
#include "Fusion/FusionTypeDefs.h"

namespace adsk::fusion {

class TriangleMesh;

class TriangleMeshCalculator : public core::Base {
public:
    ADSK_HOST_CLASS(fusion, TriangleMeshCalculator)

    /// Sets the tolerances from the diameter of the geometry's bounding box: the surface
    /// tolerance becomes the diameter / 2^quality.
    virtual bool setQuality(TriangleMeshQualityOptions triangleMeshQuality) = 0;
    /// Centimetres.
    virtual double surfaceTolerance() const = 0;
    virtual bool surfaceTolerance(double value) = 0;
    /// Null when the calculation failed.
    virtual core::Ptr<TriangleMesh> calculate() = 0;
};

} // namespace adsk::fusion
