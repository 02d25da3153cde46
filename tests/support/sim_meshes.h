// Display meshes that the tests of the conversion and the commands give the in-memory host's faces.
#pragma once

#include "sim/SimDesign.h"

namespace nimbrel_test {

/// Gives `face` the unit triangle 0 0 0, 1 0 0, 0 1 0 as a display mesh, without normals or
/// texture coordinates.
inline adsk::core::Ptr<adsk::sim::SimTriangleMesh>
add_unit_triangle(const adsk::core::Ptr<adsk::sim::SimFace>& face) {
    return face->add_mesh({0, 0, 0, 1, 0, 0, 0, 1, 0}, {}, {}, {0, 1, 2});
}

} // namespace nimbrel_test
