# Installs the build into a fresh prefix and checks that it holds exactly the add-in folder:
# the library, the manifest and every command icon, each the file it was made from.
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DPREFIX=... -DLIBRARY=... -DLIBRARY_INSTALLED_AS_BUILT=ON|OFF
#         -P check_addin_folder.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${result}):\n${output}")
endif()

get_filename_component(library_name "${LIBRARY}" NAME)
set(folder NimbrelFusion)
set(expected "${folder}/${library_name}" "${folder}/NimbrelFusion.manifest")
set(sources "${LIBRARY}" "${SOURCE_DIR}/src/addin/NimbrelFusion.manifest")
foreach(command IN ITEMS render_command export_command)
    foreach(icon IN ITEMS 16x16 16x16-dark 32x32 32x32-dark 64x64 64x64-dark)
        list(APPEND expected "${folder}/resources/${command}/${icon}.png")
        list(APPEND sources "${SOURCE_DIR}/resources/${command}/${icon}.png")
    endforeach()
endforeach()

file(GLOB_RECURSE found RELATIVE "${PREFIX}" "${PREFIX}/*")
set(missing ${expected})
list(REMOVE_ITEM missing ${found})
set(unexpected ${found})
list(REMOVE_ITEM unexpected ${expected})
if(missing OR unexpected)
    list(JOIN missing "\n  " missing)
    list(JOIN unexpected "\n  " unexpected)
    message(FATAL_ERROR "the installed folder differs\nmissing:\n  ${missing}\nunexpected:\n  ${unexpected}")
endif()

set(differing "")
foreach(installed source IN ZIP_LISTS expected sources)
    if(installed STREQUAL "${folder}/${library_name}" AND NOT LIBRARY_INSTALLED_AS_BUILT)
        continue()
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${PREFIX}/${installed}" "${source}"
        RESULT_VARIABLE same)
    if(NOT same EQUAL 0)
        list(APPEND differing "${installed} (from ${source})")
    endif()
endforeach()
if(differing)
    list(JOIN differing "\n  " differing)
    message(FATAL_ERROR "installed files differ from what they were made from:\n  ${differing}")
endif()
