// Calls of the host that belong to no object.
#pragma once

#include "Core/OSMacros.h"

namespace adsk {

/// Lets the host process the events waiting on its thread, so that a long job running there keeps
/// the host's windows painted and a progress dialog's cancel button working.
ADSK_HOST_API bool doEvents();

} // namespace adsk
