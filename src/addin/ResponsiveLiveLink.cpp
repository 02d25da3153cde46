// The live link's pauses, spent letting the host process its events.
#include "addin/ResponsiveLiveLink.h"

#include "addin/CommandProgress.h"

#include <algorithm>

void ResponsiveLiveLink::pause(int milliseconds) {
    for (int left = milliseconds; left > 0; left -= slice_ms) {
        services_.pause(std::min(left, slice_ms));
        progress_.keep_responsive();
    }
}
