// The fixed stamps of every scene stream: a scene file's header, the object layer's banner and the
// format versions.
#pragma once

namespace qor::scene_file_stamps {

/// The lines a scene file starts with, before the banner.
inline constexpr const char* header_lines[] = {
    "//---qorath:dal:7---\n",
    "//---import:dal:1---\n",
    "//---id:1---\n",
    "// This is a Nimbrel scene file\n\n",
};

/// The object layer's own version and build stamp, fixed so that scene files are reproducible.
inline constexpr char banner[] = "Nimbrel SceneApi oo 9.1.3  (built Tue Apr 30 15:11:26 2019)";

/// The format version the object layer states.
inline constexpr int format_version = 9;

/// The format version that `version(-1)` states.
inline constexpr int unspecified_format_version = 8;

} // namespace qor::scene_file_stamps
