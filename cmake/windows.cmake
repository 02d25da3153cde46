# Windows target: third-party libraries built for it, and Wine as the runner of its programs.

# Outside the preset's binary directory, so that a clean rebuild keeps the slow part.
set(NIMBREL_WINDOWS_DEPS "${PROJECT_BINARY_DIR}/windows-deps"
    CACHE PATH "Prefix of tinyxml2 and GoogleTest built for Windows")
if(NOT EXISTS "${NIMBREL_WINDOWS_DEPS}/.complete")
    message(STATUS "Building the Windows dependencies into ${NIMBREL_WINDOWS_DEPS}")
    execute_process(
        COMMAND "${PROJECT_SOURCE_DIR}/scripts/windows-deps" "${NIMBREL_WINDOWS_DEPS}"
        RESULT_VARIABLE deps_result)
    if(NOT deps_result EQUAL 0)
        message(FATAL_ERROR "scripts/windows-deps failed (${deps_result})")
    endif()
endif()
list(APPEND CMAKE_PREFIX_PATH "${NIMBREL_WINDOWS_DEPS}")
list(APPEND CMAKE_FIND_ROOT_PATH "${NIMBREL_WINDOWS_DEPS}")

find_program(NIMBREL_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(NIMBREL_WINE NAMES wine64 wine REQUIRED)
get_filename_component(wine_dir "${NIMBREL_WINE}" DIRECTORY)
find_program(NIMBREL_WINESERVER NAMES wineserver64 wineserver HINTS "${wine_dir}" /usr/lib/wine REQUIRED)

set(NIMBREL_WINEPREFIX "${PROJECT_BINARY_DIR}/wineprefix")
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${PROJECT_BINARY_DIR}/wine-run @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                     WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${PROJECT_BINARY_DIR}/wine-run")

# Create the prefix now rather than in the first of several tests that ctest starts at once.
execute_process(COMMAND "${CMAKE_CROSSCOMPILING_EMULATOR}" cmd /c exit 0 RESULT_VARIABLE wine_result)
if(NOT wine_result EQUAL 0)
    message(FATAL_ERROR "Wine does not run in ${NIMBREL_WINEPREFIX} (${wine_result})")
endif()
