# Configures the project with NIMBREL_FUSION_SDK naming a folder laid out as the host's SDK (the
# stand-in's headers, empty libraries), with this machine's compiler, and checks the outcome:
#   EXPECT=refused     the configure fails with the message that names the option and MSVC;
#   EXPECT=addin_only  with NIMBREL_FUSION_SDK_SHAPE_CHECK, the build makes the add-in folder and
#                      nothing of the stand-in, tools or tests, installs just that folder, and
#                      cpack packs exactly the installed folder as NimbrelFusion-<version>-win64.zip
#                      with the version of the add-in's manifest.
#   cmake -DEXPECT=... -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DMAKE_PROGRAM=...
#         -DFORWARDED=a,b -DLIBRARY_NAME=... -P this
file(REMOVE_RECURSE "${WORK_DIR}")
include("${CMAKE_CURRENT_LIST_DIR}/host_sdk_folder.cmake")

set(build "${WORK_DIR}/build")
string(REPLACE "," ";" FORWARDED "${FORWARDED}")
if(EXPECT STREQUAL "addin_only")
    list(APPEND FORWARDED -DNIMBREL_FUSION_SDK_SHAPE_CHECK=ON)
endif()
execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${build}" -G "${GENERATOR}"
            "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}" ${FORWARDED} "-DNIMBREL_FUSION_SDK=${sdk}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)

if(EXPECT STREQUAL "refused")
    # CMake wraps long messages.
    string(REGEX REPLACE "[ \t\r\n]+" " " flat "${output}")
    set(expected "NIMBREL_FUSION_SDK builds the add-in against the host's own libraries, which \
only Microsoft's compiler (MSVC) can link and call")
    if(result EQUAL 0)
        message(FATAL_ERROR "configuring with NIMBREL_FUSION_SDK succeeded:\n${output}")
    endif()
    string(FIND "${flat}" "${expected}" at)
    if(at LESS 0)
        message(FATAL_ERROR "configuring failed without the message \"${expected}\":\n${output}")
    endif()
    message(STATUS "refused as expected:\n${output}")
    return()
endif()

if(NOT result EQUAL 0)
    message(FATAL_ERROR "configuring the product build failed (${result}):\n${output}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${build}" --parallel 4
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "building the product build failed (${result}):\n${output}")
endif()
foreach(folder IN ITEMS host tools tests bench)
    if(EXISTS "${build}/${folder}")
        message(FATAL_ERROR "the product build has a ${folder}/ folder: it builds more than the add-in")
    endif()
endforeach()
execute_process(
    COMMAND "${CMAKE_COMMAND}" -DBUILD_DIR=${build} -DSOURCE_DIR=${SOURCE_DIR}
            -DPREFIX=${WORK_DIR}/installed -DLIBRARY=${build}/NimbrelFusion/${LIBRARY_NAME}
            -DLIBRARY_INSTALLED_AS_BUILT=OFF
            -P "${SOURCE_DIR}/tests/install/check_addin_folder.cmake"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the product build's install:\n${output}")
endif()

file(READ "${SOURCE_DIR}/src/addin/NimbrelFusion.manifest" manifest)
string(JSON version GET "${manifest}" version)
set(package "${WORK_DIR}/package/NimbrelFusion-${version}-win64.zip")
get_filename_component(cmake_bin "${CMAKE_COMMAND}" DIRECTORY)
execute_process(COMMAND "${cmake_bin}/cpack" -G ZIP -B "${WORK_DIR}/package"
    WORKING_DIRECTORY "${build}" RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT EXISTS "${package}")
    file(GLOB made "${WORK_DIR}/package/*.zip")
    message(FATAL_ERROR "cpack made no ${package} (${result}; made: ${made}):\n${output}")
endif()
set(unpacked "${WORK_DIR}/unpacked")
file(MAKE_DIRECTORY "${unpacked}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xf "${package}" WORKING_DIRECTORY "${unpacked}"
    COMMAND_ERROR_IS_FATAL ANY)
file(GLOB_RECURSE packed RELATIVE "${unpacked}" "${unpacked}/*")
file(GLOB_RECURSE installed RELATIVE "${WORK_DIR}/installed" "${WORK_DIR}/installed/*")
list(SORT packed)
list(SORT installed)
if(NOT packed STREQUAL installed)
    list(JOIN packed "\n  " packed)
    list(JOIN installed "\n  " installed)
    message(FATAL_ERROR "the package holds\n  ${packed}\nbut the installed folder\n  ${installed}")
endif()
foreach(file IN LISTS packed)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${unpacked}/${file}"
                            "${WORK_DIR}/installed/${file}" RESULT_VARIABLE same)
    if(NOT same EQUAL 0)
        message(FATAL_ERROR "${file} in the package differs from the installed one")
    endif()
endforeach()
list(LENGTH packed count)
message(STATUS "${package}: the ${count} files of the installed add-in folder")
