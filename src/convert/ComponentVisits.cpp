// The design's component visits counted, and the components placed more than once.
#include "convert/ComponentVisits.h"

#include "convert/ComponentWalk.h"
#include "convert/DocumentDesigns.h"

#include <map>
#include <vector>

using adsk::core::Ptr;

namespace {

/// Walks every design's root component as the scene build does, telling each walker the index
/// of the design it is in.
template <class Walker>
void walk_designs(const Ptr<adsk::core::Document>& document, Walker& walker) {
    const std::vector<Ptr<adsk::fusion::Design>> designs = designs_of(document);
    for (size_t i = 0; i < designs.size(); ++i) {
        // Set before the walk starts, because enter reads it during the walk: equal names in two
        // designs then give two keys.
        walker.design = i;
        walk_components(designs[i]->rootComponent(), true, walker);
    }
}

// Hidden occurrences count too, since the walk enters them without going below: a visible root
// with one visible and one hidden occurrence, neither with children, gives 3.
struct VisitCount final : ComponentWalker {
    void enter(const Ptr<adsk::fusion::Component>&, const Ptr<adsk::fusion::Occurrence>&,
               bool) override {
        ++visits;
    }
    void leave(const Ptr<adsk::fusion::Occurrence>&) override {}
    // Unread here, but walk_designs assigns it on whichever walker it is given.
    size_t design = 0;
    size_t visits = 0;
};

struct VisibleVisits final : ComponentWalker {
    void enter(const Ptr<adsk::fusion::Component>& component, const Ptr<adsk::fusion::Occurrence>&,
               bool visible) override {
        // Tested before the name is read: a hidden occurrence arrives with a null component.
        if (visible) {
            ++per_component[{design, component->name()}];
        }
    }
    void leave(const Ptr<adsk::fusion::Occurrence>&) override {}
    size_t design = 0;
    std::map<PlacedComponent, size_t> per_component;
};

} // namespace

size_t count_component_visits(const Ptr<adsk::core::Document>& document) {
    VisitCount count;
    walk_designs(document, count);
    return count.visits;
}

std::set<PlacedComponent> components_placed_repeatedly(const Ptr<adsk::core::Document>& document) {
    VisibleVisits visible;
    walk_designs(document, visible);
    std::set<PlacedComponent> repeated;
    for (const auto& [placed, visits] : visible.per_component) {
        // Visits add up through repeated parents: a part placed twice in an assembly that is
        // itself placed twice, all visible, has 4.
        if (visits > 1) {
            repeated.insert(placed);
        }
    }
    return repeated;
}
