// An export's counts on the host's side: components, occurrences, bodies and faces it met.
#include "ExportSummary.h"

#include <vector>

namespace {

void count_own_bodies(const adsk::sim::SimComponent& component, ExportSummary& summary) {
    ++summary.components;
    for (const auto& body : component.bodies_->items) {
        if (!body || !body->visible_) {
            continue;
        }
        ++summary.bodies;
        for (const auto& face : body->faces_->items) {
            if (!face) {
                continue;
            }
            const auto& manager = *face->mesh_manager_;
            for (const auto& mesh : manager.display_meshes_->items) {
                if (mesh) {
                    summary.triangles += mesh->indices.size() / 3;
                }
            }
            // A face the host has not drawn is written from the calculator.
            if (manager.display_meshes_->items.empty() && manager.calculated_mesh_) {
                summary.triangles += manager.calculated_mesh_->indices.size() / 3;
            }
        }
    }
}

/// The component and every visible one below it; an explicit stack, as designs nest deeper than a
/// thread's stack allows.
void count_component(const adsk::sim::SimComponent& top, ExportSummary& summary) {
    std::vector<const adsk::sim::SimComponent*> pending{&top};
    while (!pending.empty()) {
        const adsk::sim::SimComponent& component = *pending.back();
        pending.pop_back();
        count_own_bodies(component, summary);
        for (const auto& occurrence : component.occurrences_->items) {
            if (occurrence && occurrence->visible_ && occurrence->component_) {
                pending.push_back(occurrence->component_.get());
            }
        }
    }
}

} // namespace

ExportSummary summarize_export(const adsk::sim::SimDocument& document) {
    ExportSummary summary;
    for (const auto& product : document.products_->items) {
        const auto* design = dynamic_cast<const adsk::sim::SimDesign*>(product.get());
        // A flat pattern is a second view of its part's design; the add-in leaves it out.
        if (design && !design->flat_pattern_ && design->root_) {
            count_component(*design->root_, summary);
        }
    }
    return summary;
}
