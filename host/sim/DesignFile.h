// Loads the JSON design files that tools, examples and tests share into the in-memory host.
#pragma once

#include "sim/SimApplication.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace adsk::sim {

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
