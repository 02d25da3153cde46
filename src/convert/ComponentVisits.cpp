#include "convert/ComponentVisits.h"

#include "convert/DocumentDesigns.h"
#include <Fusion/FusionAll.h>

#include <vector>

using adsk::core::Ptr;

size_t count_component_visits(const Ptr<adsk::core::Document>& document) {
    size_t visits = 0;
    // Components still to look into, each visited as visible; an explicit stack, since
    // assemblies can nest deeper than a thread's stack allows.
    std::vector<Ptr<adsk::fusion::Component>> visible;
    for (const Ptr<adsk::fusion::Design>& design : designs_of(document)) {
        ++visits;
        visible.push_back(design->rootComponent());
    }
    while (!visible.empty()) {
        Ptr<adsk::fusion::Component> component = std::move(visible.back());
        visible.pop_back();
        Ptr<adsk::fusion::Occurrences> occurrences = component->occurrences();
        for (size_t i = 0; i < occurrences->count(); ++i) {
            Ptr<adsk::fusion::Occurrence> occurrence = occurrences->item(i);
            ++visits;
            if (occurrence->isVisible())
                visible.push_back(occurrence->component());
        }
    }
    return visits;
}
