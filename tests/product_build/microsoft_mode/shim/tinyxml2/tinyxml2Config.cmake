# tinyxml2 for the Microsoft-mode compile check: its header alone, in a folder that holds nothing
# else (NIMBREL_MSVC_CHECK_TINYXML2_DIR), so that no header of the build machine's own system is
# found beside it. Nothing links against it.
add_library(tinyxml2::tinyxml2 INTERFACE IMPORTED)
set_target_properties(tinyxml2::tinyxml2 PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${NIMBREL_MSVC_CHECK_TINYXML2_DIR}")
