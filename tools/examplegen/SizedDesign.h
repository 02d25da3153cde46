// Designs of a chosen size, to try the add-in and measure it on large assemblies: distinct parts
// placed many times below sub-assemblies nested to a chosen depth.
#pragma once

#include "DesignModel.h"

#include <cstdint>
#include <string>

namespace examplegen {

struct DesignSize {
    int parts = 10;           // distinct part components, one body each
    int placements = 10;      // occurrences of parts, in total; part i % parts is placed i-th
    int64_t triangles = 1000; // placed in total, as an export without instancing writes them
    int depth = 2; // occurrence levels from the root to the parts; 1: the root places them
};

/// Throws std::invalid_argument naming the option when the sizes do not fit together: fewer
/// placements than parts, fewer than two triangles per placement, a size below one.
/// Every part gets the same even number of triangles, the one nearest to triangles / placements,
/// so the design holds exactly that many times placements triangles.
Design sized_design(const DesignSize& size);

/// "10 parts placed 1000 times, 3 occurrence levels (110 sub-assemblies), 1000000 triangles
/// placed (1000 per part)": what sized_design made for this size.
std::string describe(const DesignSize& size, const Design& design);

} // namespace examplegen
