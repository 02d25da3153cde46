// The benchmarks' design: about a million triangles in 200 parts placed through sub-assemblies,
// with eight appearances.
#pragma once

#include "sim/SimApplication.h"

#include <cstdint>

namespace nimbrel_bench {

struct Totals {
    uint64_t triangles = 0;
    uint64_t mesh_bytes = 0;
};

/// Adds the design as a new document of the application.
Totals build_design(adsk::sim::SimApplication& application);

} // namespace nimbrel_bench
