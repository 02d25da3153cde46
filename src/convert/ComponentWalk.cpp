// The walk of a design's components in the scene build's order, on a stack of its own.
#include "convert/ComponentWalk.h"

#include <vector>

using adsk::core::Ptr;

void walk_components(const Ptr<adsk::fusion::Component>& root, bool visible,
                     ComponentWalker& walker) {
    walker.enter(root, nullptr, visible);
    if (!visible) {
        walker.leave(nullptr);
        return;
    }
    /// A component entered and not yet left: how far its occurrences have come.
    struct Level {
        Ptr<adsk::fusion::Occurrences> occurrences;
        size_t next;
        Ptr<adsk::fusion::Occurrence> placed_by;
    };
    std::vector<Level> path;
    path.push_back({root->occurrences(), 0, nullptr});
    while (!path.empty()) {
        Level& level = path.back();
        if (level.next >= level.occurrences->count()) {
            const Ptr<adsk::fusion::Occurrence> placed_by = std::move(level.placed_by);
            path.pop_back();
            walker.leave(placed_by);
            continue;
        }
        Ptr<adsk::fusion::Occurrence> occurrence = level.occurrences->item(level.next++);
        const bool occurrence_visible = occurrence->isVisible();
        if (!occurrence_visible) {
            walker.enter(nullptr, occurrence, false);
            walker.leave(occurrence);
            continue;
        }
        Ptr<adsk::fusion::Component> component = occurrence->component();
        walker.enter(component, occurrence, true);
        path.push_back({component->occurrences(), 0, std::move(occurrence)});
    }
}
