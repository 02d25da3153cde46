// The design file text of a small design described in C++.
#include "DesignText.h"

#include <nlohmann/json.hpp>

namespace nimbrel_test {

namespace {

using nlohmann::json;

// Turns the design structs into the JSON text of a design file. DesignText::json writes the
// appearances and the frame around the document, and component_json fills in the bodies, faces and
// occurrences of each component. Appearances and components are referred to by key, and no key is
// checked here: an absent appearance becomes null, any other key is written as it stands.
json appearance_key(const std::optional<std::string>& key) {
    return key ? json(*key) : json(nullptr);
}

json component_json(const ComponentText& component) {
    // Created as an array so that a component without bodies is written with [] and not null.
    json bodies = json::array();
    for (size_t b = 0; b < component.bodies.size(); ++b) {
        const BodyText& body = component.bodies[b];
        json faces = json::array();
        for (size_t f = 0; f < body.faces.size(); ++f) {
            // Face index 2 of body index 1 gets the corners (2, 1, 0), (3, 1, 0) and (2, 2, 0).
            // Reordering faces or bodies therefore changes which appearance sits at which place.
            const double x = double(f), y = double(b);
            faces.push_back({{"appearance", appearance_key(body.faces[f].appearance)},
                             {"meshes",
                              {{{"coordinates", {x, y, 0, x + 1, y, 0, x, y + 1, 0}},
                                {"normals", {0, 0, 1, 0, 0, 1, 0, 0, 1}},
                                {"indices", {0, 1, 2}}}}}});
        }
        bodies.push_back({{"name", body.name},
                          {"visible", body.visible},
                          {"appearance", appearance_key(body.appearance)},
                          {"faces", faces}});
    }
    json occurrences = json::array();
    for (const OccurrenceText& occurrence : component.occurrences) {
        // The matrix is written row by row. The offset ends the first row, so it shifts the
        // occurrence along x and leaves it unrotated.
        occurrences.push_back(
            {{"component", occurrence.component},
             {"visible", occurrence.visible},
             {"appearance", appearance_key(occurrence.appearance)},
             {"transform",
              {{1, 0, 0, occurrence.offset}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}});
    }
    return {{"measures", {component.area, component.volume}},
            {"bodies", bodies},
            {"occurrences", occurrences}};
}

} // namespace

std::string DesignText::json() const {
    // Inside this method the plain name json means the method itself, so the type is spelled out
    // in full.
    nlohmann::json looks = nlohmann::json::object();
    for (const auto& [id, look] : appearances) {
        nlohmann::json colour = {{"id", "generic_diffuse"}, {"type", "color"}};
        colour["rgba"] = {look.rgb[0], look.rgb[1], look.rgb[2], 255};
        // An untextured look gets no texture entry at all, not an empty one.
        if (!look.texture.empty()) {
            colour["texture"] = look.texture;
        }
        looks[id] = {{"id", id}, {"name", look.name}, {"properties", {colour}}};
    }
    nlohmann::json parts = nlohmann::json::object();
    for (const auto& [name, component] : components) {
        parts[name] = component_json(component);
    }
    nlohmann::json file = {
        {"up_axis", up_axis},
        {"appearances", looks},
        {"documents",
         {{{"name", document},
           {"products",
            {{{"type", "design"}, {"units", units}, {"root", root}, {"components", parts}}}}}}}};
    return file.dump(1);
}

} // namespace nimbrel_test
