// The length unit of the design as units per metre and as the scale of the design's coordinates.
#include "addin/DesignUnits.h"

#include "convert/DocumentDesigns.h"
#include "convert/FusionExporter.h"
#include <Core/CoreAll.h>
#include <Fusion/FusionAll.h>

#include <iterator>
#include <utility>

using adsk::core::Ptr;

std::optional<float> units_per_metre(adsk::fusion::DistanceUnits units) {
    // Indexed by the host's enumeration; each unit's exact length in metres, as defined, rounded
    // once to single precision after the division.
    static constexpr float table[] = {
        static_cast<float>(1 / 0.001),     // millimetre
        static_cast<float>(1 / 0.01),      // centimetre
        1.0f,                              // metre
        static_cast<float>(1 / 0.0254),    // inch
        static_cast<float>(1 / 0.3048),    // foot
        static_cast<float>(1 / 0.9144),    // yard
        static_cast<float>(1 / 0.000001),  // micron
        static_cast<float>(1 / 100.0),     // hectometre
        static_cast<float>(1 / 1609.344),  // mile
        static_cast<float>(1 / 0.0000254), // mil
        static_cast<float>(1 / 1852.0),    // nautical mile
    };
    const auto index = static_cast<size_t>(units);
    if (index >= std::size(table)) {
        return std::nullopt;
    }
    return table[index];
}

float compute_unit_scale(FusionExporter& context, Ptr<adsk::core::Document> document) {
    context.unit_scale = 1.0f;
    for (const Ptr<adsk::fusion::Design>& design : designs_of(document)) {
        // The display text follows the user's abbreviation preferences ("in", "inch", a double
        // quote); the enumeration does not.
        if (std::optional<float> scale =
                units_per_metre(design->fusionUnitsManager()->distanceDisplayUnits())) {
            context.unit_scale = *scale;
        }
    }
    return context.unit_scale;
}

void set_unit_factors(FusionExporter& context, Ptr<adsk::core::Document> document) {
    context.unit_scale = compute_unit_scale(context, std::move(document));
    context.length_scale = context.unit_scale / 100.0f;
}
