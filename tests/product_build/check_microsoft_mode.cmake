# The product build (NIMBREL_FUSION_SDK) compiled by clang-cl in Microsoft mode, the nearest this
# machine comes to Microsoft's compiler: every object and static library of the add-in builds with
# no warning in our own files, and configuring pulls in nothing of the cross build (its Windows
# libraries, Wine). The DLL is not linked: Microsoft's libraries are not here.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DMAKE_PROGRAM=ninja -DCLANG_CL=... -DLLD_LINK=...
#         -DLLVM_LIB=... -DLLVM_RC=... -DLLVM_MT=... -DCXX_HEADERS=... -DMINGW_HEADERS=...
#         -DTINYXML2_HEADER=... -P this
file(REMOVE_RECURSE "${WORK_DIR}")
include("${CMAKE_CURRENT_LIST_DIR}/host_sdk_folder.cmake")

set(SHIM "${CMAKE_CURRENT_LIST_DIR}/microsoft_mode/shim")
set(TINYXML2_DIR "${WORK_DIR}/tinyxml2")
file(COPY "${TINYXML2_HEADER}" DESTINATION "${TINYXML2_DIR}")
configure_file("${CMAKE_CURRENT_LIST_DIR}/microsoft_mode/clang-cl.cmake.in"
               "${WORK_DIR}/clang-cl.cmake" @ONLY)

set(build "${WORK_DIR}/build")
execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${build}" -G Ninja
            "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}" "-DCMAKE_TOOLCHAIN_FILE=${WORK_DIR}/clang-cl.cmake"
            -DCMAKE_BUILD_TYPE=Release "-DNIMBREL_FUSION_SDK=${sdk}"
            -DNIMBREL_FUSION_SDK_SHAPE_CHECK=ON
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "configuring the product build with clang-cl failed (${result}):\n${output}")
endif()
foreach(cross_build_part IN ITEMS windows-deps wineprefix wine-run)
    if(EXISTS "${build}/${cross_build_part}")
        message(FATAL_ERROR "configuring the product build made ${cross_build_part}: it pulled in "
                            "the cross build's machinery")
    endif()
endforeach()

# Every compilation and archive of the build, which holds the add-in's targets alone; only the
# DLL's link is left out.
execute_process(COMMAND "${MAKE_PROGRAM}" -C "${build}" -t targets all
    RESULT_VARIABLE result OUTPUT_VARIABLE targets ERROR_VARIABLE targets)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "listing the build's targets failed:\n${targets}")
endif()
string(REGEX MATCHALL "[^\n]+: CXX_(COMPILER|STATIC_LIBRARY_LINKER)__[^\n]+" edges "${targets}")
set(outputs "")
set(objects 0)
foreach(edge IN LISTS edges)
    string(REGEX REPLACE ": [^:]+$" "" output_file "${edge}")
    list(APPEND outputs "${output_file}")
    if(edge MATCHES ": CXX_COMPILER__")
        math(EXPR objects "${objects} + 1")
    endif()
endforeach()
if(NOT outputs MATCHES "entry_points\\.cpp\\.obj")
    message(FATAL_ERROR "the build compiles no entry points; its targets:\n${targets}")
endif()
execute_process(COMMAND "${MAKE_PROGRAM}" -C "${build}" -j 4 -k 0 ${outputs}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "compiling the add-in in Microsoft mode failed (${result}):\n${output}")
endif()
message(STATUS "${objects} sources of the add-in compiled in Microsoft mode with no warning")
