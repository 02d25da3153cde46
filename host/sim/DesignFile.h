// Loads the JSON design files that tools, examples and tests share into the in-memory host.
#pragma once

#include "sim/SimApplication.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace adsk::sim {

// The file is one JSON object; every field but the ones marked required may be left out, and an
// unknown field is an error. Lengths are host centimetres. docs/design-files.md describes every
// field for users of the files.
//   "documents": [document...]      the first is active unless "active_document" gives an index
//                                   or null for none
//   "appearances": {key: {"id": text (the key), "name": text (the id), "properties": [...]}}
//     property: {"id", "type": "color", "rgba": [4 integers 0-255], "texture": image path}
//               or {"id", "type": "float" | "integer" | "string" | "boolean", "value"}
//   "camera": {"type": 0-2, "eye", "target", "up": [x, y, z], "perspective_angle": radians}
//   "up_axis": 0 (Y up) or 1 (Z up)
//   document: {"name": text, "products": [product...]}
//   product: {"type": "drawing"} or {"type": "design" | "flat_pattern" (a sheet-metal flat
//            pattern, a product derived from a design), "units": display text ("cm"),
//            "distance_units": "millimeter" | "centimeter" | "meter" | "inch" | "foot" | "yard" |
//            "micron" | "hectometer" | "mile" | "mil" | "nautical_mile" (else the unit "units"
//            abbreviates), "root": name (required), "components": {name: component} (required)}
//   component: {"measures": [area, volume], "center_of_mass": [x, y, z], "bodies": [...],
//              "occurrences": [...]}
//   occurrence: {"component": name (required), "visible": true, "appearance": key or null,
//                "transform": 4 rows of 4 numbers, translation in the last column}
//   body: {"name", "visible": true, "appearance" (its own), "appearance_source": "body" |
//         "override", "material_appearance": key (its material's), "bounding_box": [smallest
//         corner, largest corner], "faces": [face...]}
//   face: {"appearance" (its own, else the body's shows), "appearance_source": "face" |
//         "override", "meshes": [...] (the display meshes; none: the host has not drawn it),
//         "calculated_mesh": mesh (what the host's mesh calculator makes; none: it fails)}
//   mesh: {"coordinates", "normals", "uvs": numbers, "indices": integers, "tolerance": cm (the
//         coarsest when left out)}

/// A design file that cannot be read or does not describe a design. The message names the file
/// and the place in it, for example "bracket.json: /documents/0/products/0/root: ...".
class DesignFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Adds the file's documents, camera and up axis to the application; on an error it is left as
/// it was.
void load_design_file(SimApplication& application, const std::filesystem::path& path);
/// The same for text; source names it in errors.
void load_design_text(SimApplication& application, const std::string& text,
                      const std::string& source);

} // namespace adsk::sim
