// The document's designs as a tree of groups, carrying bodies only for new or changed components.

#include "convert/BodyConversion.h"
#include "convert/DocumentName.h"
#include "convert/FusionExporter.h"
#include "scene/QorGroup.h"
#include <Core/CoreAll.h>
#include <Fusion/FusionAll.h>

using adsk::core::Ptr;

namespace {

constexpr uint32_t changed_component_flags = 0x8001;
constexpr uint32_t unchanged_component_flags = 1;

// Column by column, as the scene stores transforms; the translation scaled into design units.
std::array<double, 16> scene_transform(const Ptr<adsk::core::Matrix3D>& matrix,
                                       float length_scale) {
    std::array<double, 16> values;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            values[column * 4 + row] = matrix->getCell(row, column);
    for (int k = 12; k < 15; ++k)
        values[k] *= static_cast<double>(length_scale);
    return values;
}

} // namespace

std::shared_ptr<qor::QorGroup> FusionExporter::build_scene(Ptr<adsk::core::Document> document) {
    auto group = std::make_shared<qor::QorGroup>(clean_document_name(document->name()));
    // A component left unvisited (below a hidden occurrence) must not keep a state from an
    // earlier build: that state would count as sent once the build is confirmed.
    current_states.clear();
    Ptr<adsk::core::Products> products = document->products();
    for (size_t i = 0; i < products->count(); ++i) {
        Ptr<adsk::fusion::Design> design = products->item(i);
        if (design)
            group->add_group(convert_component(design->rootComponent(), nullptr, true));
    }
    return group;
}

std::shared_ptr<qor::QorGroup>
FusionExporter::convert_component(Ptr<adsk::fusion::Component> component,
                                  Ptr<adsk::core::Appearance> inherited_appearance, bool visible) {
    if (build_progress)
        build_progress->component_visit();
    const std::string name = component->name();
    auto group = std::make_shared<qor::QorGroup>(name);
    group->set_flags(unchanged_component_flags);

    ComponentState state = ComponentState::of(component, inherited_appearance, visible);
    auto sent = sent_states.find(name);
    const bool changed = sent == sent_states.end() || state.differs_from(sent->second);
    group->set_flags(changed ? changed_component_flags : unchanged_component_flags);
    current_states.insert_or_assign(name, std::move(state));
    if (!visible)
        return group;

    Ptr<adsk::fusion::Occurrences> occurrences = component->occurrences();
    for (size_t i = 0; i < occurrences->count(); ++i) {
        Ptr<adsk::fusion::Occurrence> occurrence = occurrences->item(i);
        Ptr<adsk::fusion::Component> child_component = occurrence->component();
        const bool child_visible = occurrence->isVisible();
        std::shared_ptr<qor::QorGroup> child =
            convert_component(std::move(child_component), occurrence->appearance(), child_visible);
        child->set_matrix(scene_transform(occurrence->transform2(), length_scale).data());
        group->add_group(std::move(child));
    }

    if (changed) {
        Ptr<adsk::fusion::BRepBodies> bodies = component->bRepBodies();
        for (size_t i = 0; i < bodies->count(); ++i) {
            Ptr<adsk::fusion::BRepBody> body = bodies->item(i);
            const bool body_visible = body->isVisible();
            group->add_group(
                convert_body(*this, std::move(body), inherited_appearance, body_visible));
        }
    }
    return group;
}
