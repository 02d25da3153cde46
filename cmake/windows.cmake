# Windows target: third-party libraries built for it, and Wine as the runner of its programs.

# The windows preset keeps it beside its binary directory, so that a clean build keeps it.
set(NIMBREL_WINDOWS_DEPS "${PROJECT_BINARY_DIR}/windows-deps"
    CACHE PATH "Prefix of the third-party libraries built for Windows")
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

# Windows finds a program's DLLs beside it or on PATH. Rather than copying the project's DLLs next
# to every program, the runner puts their folders on Wine's PATH; the list is written once all
# targets exist.
function(nimbrel_collect_dll_dirs dir out_var)
    set(dirs ${${out_var}})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "SHARED_LIBRARY")
            list(APPEND dirs "$<TARGET_FILE_DIR:${target}>")
        endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir IN LISTS subdirs)
        nimbrel_collect_dll_dirs(${subdir} dirs)
    endforeach()
    set(${out_var} ${dirs} PARENT_SCOPE)
endfunction()

function(nimbrel_write_wine_path)
    set(dirs "")
    nimbrel_collect_dll_dirs(${PROJECT_SOURCE_DIR} dirs)
    file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/wine-path
        CONTENT "$<JOIN:$<REMOVE_DUPLICATES:${dirs}>,;>")
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL nimbrel_write_wine_path)

# nimbrel_add_dll_interface_check(NAME DLL EXPORTS name... [ALLOWED target...]): a test that the
# DLL target exports each name undecorated and imports only system DLLs and the ALLOWED targets.
function(nimbrel_add_dll_interface_check name dll)
    cmake_parse_arguments(ARG "" "" "EXPORTS;ALLOWED" ${ARGN})
    set(allowed "")
    foreach(target IN LISTS ARG_ALLOWED)
        list(APPEND allowed "$<TARGET_FILE_NAME:${target}>")
    endforeach()
    list(JOIN ARG_EXPORTS "," exports)
    add_test(NAME ${name}
        COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DDLL=$<TARGET_FILE:${dll}>
                -DEXPORTS=${exports} "-DALLOWED_DLLS=$<JOIN:${allowed},$<COMMA>>"
                -DSYSTEM_DIR=${NIMBREL_WINEPREFIX}/drive_c/windows/system32
                -P ${PROJECT_SOURCE_DIR}/cmake/check_dll_interface.cmake)
endfunction()
