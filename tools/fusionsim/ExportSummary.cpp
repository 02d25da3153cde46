#include "ExportSummary.h"

namespace {

void count_component(const adsk::sim::SimComponent& component, ExportSummary& summary) {
    ++summary.components;
    for (const auto& occurrence : component.occurrences_->items)
        if (occurrence && occurrence->visible_ && occurrence->component_)
            count_component(*occurrence->component_, summary);
    for (const auto& body : component.bodies_->items) {
        if (!body || !body->visible_)
            continue;
        ++summary.bodies;
        for (const auto& face : body->faces_->items)
            if (face)
                for (const auto& mesh : face->mesh_manager_->display_meshes_->items)
                    if (mesh)
                        summary.triangles += mesh->indices.size() / 3;
    }
}

} // namespace

ExportSummary summarize_export(const adsk::sim::SimDocument& document) {
    ExportSummary summary;
    for (const auto& product : document.products_->items) {
        const auto* design = dynamic_cast<const adsk::sim::SimDesign*>(product.get());
        if (design && design->root_)
            count_component(*design->root_, summary);
    }
    return summary;
}
