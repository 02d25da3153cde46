// A scene file as the renderer reads it once its definitions are resolved: every instance object
// holding the geometry it refers to, every material reference the material it names.
#pragma once

#include <string>
#include <string_view>

namespace livestub {

/// The scene's blocks and statements in a canonical text, one a line, each block's content
/// indented by two spaces more than its opening: object and material definitions are left out
/// and put where instances and references name them, and the numbered shaders of each material
/// are numbered from 1 in the order written, so that a scene written with definitions reads as the
/// same scene written in full. An instance or reference that names no definition stays, marked
/// "unresolved". Reads scene-file text with text arrays; an array written over several lines
/// becomes one line.
std::string expanded_scene(std::string_view scene_file);

} // namespace livestub
