#include "addin/DesignUnits.h"

#include "convert/FusionExporter.h"
#include <Core/CoreAll.h>
#include <Fusion/FusionAll.h>

#include <utility>

using adsk::core::Ptr;

std::optional<float> units_per_metre(const std::string& unit) {
    static const std::pair<const char*, float> table[] = {
        {"in", 39.370079040527344f}, {"m", 1.0f}, {"cm", 100.0f}, {"mm", 1000.0f},
        {"ft", 3.2808399200439453f},
    };
    for (const auto& [text, scale] : table)
        if (unit == text)
            return scale;
    return std::nullopt;
}

float compute_unit_scale(FusionExporter& context, Ptr<adsk::core::Document> document) {
    context.unit_scale = 1.0f;
    Ptr<adsk::core::Products> products = document->products();
    for (size_t i = 0; i < products->count(); ++i) {
        Ptr<adsk::fusion::Design> design = products->item(i);
        if (!design)
            continue;
        if (std::optional<float> scale =
                units_per_metre(design->unitsManager()->defaultLengthUnits()))
            context.unit_scale = *scale;
    }
    return context.unit_scale;
}

void set_unit_factors(FusionExporter& context, Ptr<adsk::core::Document> document) {
    context.unit_scale = compute_unit_scale(context, std::move(document));
    context.length_scale = context.unit_scale / 100.0f;
}
