// A readable outline of everything the in-memory host holds, for tests and the command-line host.
#pragma once

#include "sim/SimApplication.h"

#include <string>

namespace adsk::sim {

/// One line per object, children indented below their parent; numbers as "%g".
std::string describe(const SimApplication& application);

} // namespace adsk::sim
