// The two functions the host looks up by their plain names when it starts and stops the add-in.
#include "addin/AddinLifecycle.h"
#include <Core/CoreAll.h>

extern "C" XI_EXPORT bool run(const char* /*context*/) {
    return start_addin();
}

extern "C" XI_EXPORT bool stop(const char* /*context*/) {
    return stop_addin();
}
