// The in-memory host's outline: one indented line per object it holds.
#include "sim/Describe.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace adsk::sim {
namespace {

// Walks everything an in-memory application holds and collects it as indented text. The
// preferences and the camera come first, then each document with its products, component tree,
// bodies, faces and meshes. An appearance met on the way is written only as its id and remembered
// in appearances_; the definitions follow at the end, so the documents have to be walked before
// that map is. As the map is keyed by id, an appearance shared by many bodies is defined once, and
// the definitions come in the order of their ids.
std::string number(double value) {
    char text[32];
    // "%g" keeps six significant digits: 1234567 becomes 1.23457e+06, and values that differ only
    // further down read alike. The longest such text has 13 characters, so the buffer is never
    // filled.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The opening bracket makes out one character long, so a longer text means that a value is already
// there and a space is due. The values 1 and 2.5 give "[1 2.5]", no values give "[]".
template <class Values> std::string list(const Values& values) {
    std::string out = "[";
    for (const auto& value : values) {
        if (out.size() > 1) {
            out += ' ';
        }
        out += number(value);
    }
    return out + "]";
}

class Outline {
public:
    std::string text;

    void application(const SimApplication& app) {
        if (app.preferences_ && app.preferences_->general_) {
            line(0, "up axis " + std::to_string(app.preferences_->general_->up_axis));
        }
        if (app.viewport_) {
            const CameraSettings& c = app.viewport_->camera_settings;
            line(0, "camera type " + std::to_string(c.type) + " eye " + list(c.eye) + " target " +
                        list(c.target) + " up " + list(c.up) + " angle " +
                        number(c.perspective_angle));
        }
        for (const auto& document : app.documents) {
            this->document(*document, document == app.active_document_);
        }
        // Holds just the appearances that an occurrence, body or face referred to; one assigned to
        // nothing gets no line.
        for (const auto& [id, appearance] : appearances_) {
            this->appearance(*appearance);
        }
    }

private:
    void line(int depth, const std::string& content) {
        text += std::string(depth * 2, ' ') + content + "\n";
    }

    // Gives the text to print and, as a side effect, notes the appearance for the definitions at
    // the end. Null gives "none" and notes nothing.
    std::string appearance_ref(const core::Ptr<SimAppearance>& appearance) {
        if (!appearance) {
            return "none";
        }
        appearances_[appearance->id_] = appearance;
        return appearance->id_;
    }

    void document(const SimDocument& document, bool active) {
        line(0, "document \"" + document.name_ + "\"" + (active ? " active" : ""));
        for (const auto& product : document.products_->items) {
            core::Ptr<SimDesign> design(dynamic_cast<SimDesign*>(product.get()), false);
            if (!design) {
                line(1, "other product");
                continue;
            }
            const SimFusionUnitsManager& units = *design->units_manager_;
            std::string shown = std::string(design->flat_pattern_ ? "flat pattern" : "design") +
                                " units \"" + units.units_ + "\"";
            // The enumerated unit is written only when the display text is not its abbreviation,
            // so the usual design has a short line and one whose text and unit disagree shows
            // both.
            if (units.units_ != unit_abbreviation(units.distance_units_)) {
                shown += " distance units " + std::to_string(units.distance_units_);
            }
            line(1, shown);
            component(2, *design->root_);
        }
    }

    // Each occurrence's component follows its occurrence line, two levels in; an explicit stack,
    // as designs nest deeper than a thread's stack allows.
    void component(int depth, const SimComponent& top) {
        // A component whose occurrences are still being written; next_occurrence is where to go on
        // when the walk comes back to it.
        struct Open {
            int depth;
            const SimComponent* component;
            size_t next_occurrence;
        };
        std::vector<Open> open;
        component_and_bodies(depth, top);
        open.push_back({depth, &top, 0});
        while (!open.empty()) {
            Open& at = open.back();
            const auto& occurrences = at.component->occurrences_->items;
            if (at.next_occurrence == occurrences.size()) {
                open.pop_back();
                continue;
            }
            // The index moves on before the push at the end of the loop, which may move the
            // vector's elements. After that push neither `at` nor anything reached through it may
            // be used.
            const auto& occurrence = occurrences[at.next_occurrence++];
            // With a component at depth 2, its bodies and occurrences are at 3 and the component
            // placed by an occurrence is at 4.
            const int inner = at.depth + 2;
            line(at.depth + 1, std::string("occurrence") + (occurrence->visible_ ? "" : " hidden") +
                                   " appearance " + appearance_ref(occurrence->appearance_) +
                                   " transform " + list(occurrence->transform_->cells));
            component_and_bodies(inner, *occurrence->component_);
            // A component placed twice is written twice, in full. The walk ends only because no
            // component places itself, directly or further down.
            open.push_back({inner, occurrence->component_.get(), 0});
        }
    }

    void component_and_bodies(int depth, const SimComponent& component) {
        const SimPhysicalProperties& measures = *component.physical_properties_;
        line(depth, "component \"" + component.name_ + "\" measures " + number(measures.area_) +
                        " " + number(measures.volume_));
        for (const auto& body : component.bodies_->items) {
            std::string shown = "body \"" + body->name_ + "\"" + (body->visible_ ? "" : " hidden") +
                                " appearance " + appearance_ref(body->appearance_) +
                                override_mark(body->appearance_, body->own_source_);
            if (body->material_appearance_) {
                shown += " material " + appearance_ref(body->material_appearance_);
            }
            line(depth + 1, shown);
            for (const auto& face : body->faces_->items) {
                line(depth + 2, "face appearance " + appearance_ref(face->appearance_) +
                                    override_mark(face->appearance_, face->own_source_));
                for (const auto& mesh : face->mesh_manager_->display_meshes_->items) {
                    line(depth + 3, "mesh " + arrays(*mesh));
                }
                if (const auto& mesh = face->mesh_manager_->calculated_mesh_) {
                    line(depth + 3, "calculated mesh " + arrays(*mesh));
                }
            }
        }
    }

    // An infinite tolerance is left out of the line; a finite one is written in the host's
    // centimetres.
    static std::string arrays(const SimTriangleMesh& mesh) {
        return "coordinates " + list(mesh.coordinates) + " normals " + list(mesh.normals) +
               " uvs " + list(mesh.uvs) + " indices " + list(mesh.indices) +
               (std::isinf(mesh.surface_tolerance_)
                    ? ""
                    : " tolerance " + number(mesh.surface_tolerance_));
    }

    // An override without an assigned appearance gets no mark, as there is nothing it could apply
    // to.
    static std::string override_mark(const core::Ptr<SimAppearance>& assigned,
                                     core::AppearanceSourceTypes source) {
        return assigned && source == core::OverrideAppearanceSource ? " override" : "";
    }

    void appearance(const SimAppearance& appearance) {
        line(0, "appearance \"" + appearance.id_ + "\" name \"" + appearance.name_ + "\"");
        for (const auto& property : appearance.properties_->items) {
            this->property(1, property);
        }
    }

    // The concrete class decides how the value is written; a property of a class not tested for
    // here gets no line. A colour without a value still gets its line, only without "rgba".
    void property(int depth, const core::Ptr<core::Property>& property) {
        std::string head = std::string(property->objectType()) + " \"" + property->id() + "\"";
        if (auto color = dynamic_cast<const SimColorProperty*>(property.get())) {
            if (color->value_) {
                head += " rgba " + list(color->value_->rgba);
            }
            line(depth, head);
            if (color->texture_) {
                // A texture's parameters are properties themselves, so they go through this same
                // method one level deeper.
                for (const auto& parameter : color->texture_->properties_->items) {
                    this->property(depth + 1, parameter);
                }
            }
        } else if (auto file = dynamic_cast<const SimFilenameProperty*>(property.get())) {
            line(depth, head + " \"" + file->value_ + "\"");
        } else if (auto real = dynamic_cast<const SimFloatProperty*>(property.get())) {
            line(depth, head + " " + number(real->value_));
        } else if (auto whole = dynamic_cast<const SimIntegerProperty*>(property.get())) {
            line(depth, head + " " + std::to_string(whole->value_));
        } else if (auto words = dynamic_cast<const SimStringProperty*>(property.get())) {
            line(depth, head + " \"" + words->value_ + "\"");
        } else if (auto yes = dynamic_cast<const SimBooleanProperty*>(property.get())) {
            line(depth, head + (yes->value_ ? " true" : " false"));
        }
    }

    std::map<std::string, core::Ptr<SimAppearance>> appearances_;
};

} // namespace

std::string describe(const SimApplication& application) {
    // text and appearances_ only ever grow, so each call needs an Outline of its own.
    Outline outline;
    outline.application(application);
    return outline.text;
}

} // namespace adsk::sim
