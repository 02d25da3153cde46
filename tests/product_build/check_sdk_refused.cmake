# Configures the project with NIMBREL_FUSION_SDK naming a folder laid out as the host's SDK, and
# checks that the configure fails with the message that names the option and Microsoft's compiler.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DMAKE_PROGRAM=... -DFORWARDED=a,b -P this
file(REMOVE_RECURSE "${WORK_DIR}")
set(sdk "${WORK_DIR}/API/CPP")
foreach(file IN ITEMS include/Core/CoreAll.h include/Fusion/FusionAll.h lib/core.lib lib/fusion.lib)
    file(WRITE "${sdk}/${file}" "")
endforeach()

string(REPLACE "," ";" FORWARDED "${FORWARDED}")
execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${WORK_DIR}/build" -G "${GENERATOR}"
            "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}" ${FORWARDED} "-DNIMBREL_FUSION_SDK=${sdk}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
# CMake wraps long messages.
string(REGEX REPLACE "[ \t\r\n]+" " " flat "${output}")
set(expected "NIMBREL_FUSION_SDK builds the add-in against the host's own libraries, which only \
Microsoft's compiler (MSVC) can link and call")
if(result EQUAL 0)
    message(FATAL_ERROR "configuring with NIMBREL_FUSION_SDK succeeded:\n${output}")
endif()
string(FIND "${flat}" "${expected}" at)
if(at LESS 0)
    message(FATAL_ERROR "configuring failed without the expected message \"${expected}\":\n${output}")
endif()
message(STATUS "refused as expected:\n${output}")
