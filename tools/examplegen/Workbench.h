// The committed example design, examples/workbench.json.
#pragma once

#include "DesignModel.h"

namespace examplegen {

Design workbench();

} // namespace examplegen
