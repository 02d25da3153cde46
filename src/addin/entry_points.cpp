// The two functions the host looks up by their plain names when it starts and stops the add-in.
#include "addin/AddinLifecycle.h"
#include <Core/CoreAll.h>

// An exception must not cross these into the host: the host is no C++ caller that expects one.
extern "C" XI_EXPORT bool run(const char* /*context*/) {
    try {
        if (start_addin()) {
            return true;
        }
    } catch (...) {
    }
    // Whatever a failed start placed is taken out again, so that no half-made control remains.
    try {
        stop_addin();
    } catch (...) {
    }
    return false;
}

extern "C" XI_EXPORT bool stop(const char* /*context*/) {
    try {
        return stop_addin();
    } catch (...) {
        return false;
    }
}
