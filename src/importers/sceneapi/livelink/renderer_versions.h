// The renderer's major versions the add-in names, accepts or reads, and the rules that change with
// a renderer's major version.
#pragma once

namespace qor::renderer_versions {

/// A range of major versions, both ends inclusive.
struct MajorRange {
    int min;
    int max;
};

/// The renderer the command texts name ("Render in Nimbrel 7").
inline constexpr int named_in_commands = 7;

/// The renderers the render command connects to.
inline constexpr MajorRange render_command{7, 8};

/// A live connection's range until its user sets one.
inline constexpr MajorRange connection_default{7, 20};

/// Every installation the registry may hold, newest chosen: where the configured live-link ports,
/// the log's folder and the stand-in renderer's own installation are read from.
inline constexpr MajorRange any_installation{5, 20};

/// From this major version on, the live library's file names carry "6_" ("qornimbrellive6_64.so").
inline constexpr int versioned_library_name_from = 6;

/// From this major version on, a renderer's scene answer holds model sets one level deeper.
inline constexpr int deeper_scene_answer_from = 7;

/// How many levels of a renderer's scene answer, its root included, are searched for a model set.
constexpr int model_set_search_depth(int major_version) {
    return major_version < deeper_scene_answer_from ? 3 : 4;
}

} // namespace qor::renderer_versions
