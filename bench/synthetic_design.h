// The benchmarks' design: about a million triangles in 200 parts placed through sub-assemblies,
// with eight appearances; more parts for a larger one.
#pragma once

#include "sim/SimApplication.h"

#include <cstdint>

namespace nimbrel_bench {

struct Totals {
    uint64_t triangles = 0;
    uint64_t mesh_bytes = 0;
};

/// Triangles of each part of the design.
constexpr uint64_t triangles_per_part = 4900;

/// Adds the design, of `parts` parts, as a new document of the application.
Totals build_design(adsk::sim::SimApplication& application, int parts = 200);

} // namespace nimbrel_bench
