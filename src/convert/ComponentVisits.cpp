#include "convert/ComponentVisits.h"

#include "convert/DocumentDesigns.h"
#include <Fusion/FusionAll.h>

#include <map>
#include <vector>

using adsk::core::Ptr;

namespace {

/// Calls visit(design index, component, visible) for every component visit build_scene makes,
/// though in another order; the component of a hidden occurrence is not read and given as null.
/// An explicit stack, since assemblies can nest deeper than a thread's stack allows.
template <class Visit>
void for_each_component_visit(const Ptr<adsk::core::Document>& document, Visit&& visit) {
    struct Pending {
        size_t design;
        Ptr<adsk::fusion::Component> component;
    };
    std::vector<Pending> visible;
    const std::vector<Ptr<adsk::fusion::Design>> designs = designs_of(document);
    for (size_t i = 0; i < designs.size(); ++i) {
        Ptr<adsk::fusion::Component> root = designs[i]->rootComponent();
        visit(i, root, true);
        visible.push_back({i, std::move(root)});
    }
    while (!visible.empty()) {
        Pending pending = std::move(visible.back());
        visible.pop_back();
        Ptr<adsk::fusion::Occurrences> occurrences = pending.component->occurrences();
        for (size_t i = 0; i < occurrences->count(); ++i) {
            Ptr<adsk::fusion::Occurrence> occurrence = occurrences->item(i);
            const bool occurrence_visible = occurrence->isVisible();
            Ptr<adsk::fusion::Component> component =
                occurrence_visible ? occurrence->component() : nullptr;
            visit(pending.design, component, occurrence_visible);
            if (occurrence_visible)
                visible.push_back({pending.design, std::move(component)});
        }
    }
}

} // namespace

size_t count_component_visits(const Ptr<adsk::core::Document>& document) {
    size_t visits = 0;
    for_each_component_visit(document,
                             [&](size_t, const Ptr<adsk::fusion::Component>&, bool) { ++visits; });
    return visits;
}

std::set<PlacedComponent> components_placed_repeatedly(const Ptr<adsk::core::Document>& document) {
    std::map<PlacedComponent, size_t> visible_visits;
    for_each_component_visit(
        document, [&](size_t design, const Ptr<adsk::fusion::Component>& component, bool visible) {
            if (visible)
                ++visible_visits[{design, component->name()}];
        });
    std::set<PlacedComponent> repeated;
    for (const auto& [placed, visits] : visible_visits)
        if (visits > 1)
            repeated.insert(placed);
    return repeated;
}
