# The product build: the add-in DLL and its folder, against the host's own SDK (NIMBREL_FUSION_SDK,
# the SDK's API/CPP folder), with no stand-in, tools or tests. The SDK's libraries export C++
# members built with Microsoft's compiler, so no other compiler can link or call them.
# NIMBREL_FUSION_SDK_SHAPE_CHECK lets a test build the product's targets with this machine's
# compiler, to see that they stand alone; what that makes is no product.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "MSVC" AND NOT NIMBREL_FUSION_SDK_SHAPE_CHECK)
    message(FATAL_ERROR
        "NIMBREL_FUSION_SDK builds the add-in against the host's own libraries, which only "
        "Microsoft's compiler (MSVC) can link and call, but this build's compiler is "
        "${CMAKE_CXX_COMPILER_ID} (${CMAKE_CXX_COMPILER}). Configure on Windows with the Visual "
        "Studio generator (-G \"Visual Studio 17 2022\" -A x64), or leave NIMBREL_FUSION_SDK unset "
        "for the development build against the host stand-in.")
endif()
if(NOT CMAKE_SIZEOF_VOID_P EQUAL 8)
    message(FATAL_ERROR "NIMBREL_FUSION_SDK: the host loads 64-bit add-ins only; configure with -A x64")
endif()

file(TO_CMAKE_PATH "${NIMBREL_FUSION_SDK}" sdk)
set(missing "")
foreach(file IN ITEMS include/Core/CoreAll.h include/Fusion/FusionAll.h lib/core.lib lib/fusion.lib)
    if(NOT EXISTS "${sdk}/${file}")
        list(APPEND missing "${file}")
    endif()
endforeach()
if(missing)
    list(JOIN missing ", " missing)
    message(FATAL_ERROR "NIMBREL_FUSION_SDK (${NIMBREL_FUSION_SDK}) is not the host SDK's API/CPP "
                        "folder: it has no ${missing}")
endif()

add_library(nimbrel_host_api INTERFACE)
target_include_directories(nimbrel_host_api SYSTEM INTERFACE "${sdk}/include")
target_link_libraries(nimbrel_host_api INTERFACE "${sdk}/lib/core.lib" "${sdk}/lib/fusion.lib")

# The SDK's headers take _WINDOWS for the Windows platform.
add_compile_definitions(_WINDOWS)
if(MSVC)
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:/permissive-> /utf-8)
endif()

# Installing writes the add-in folder where the host looks for the user's add-ins.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
    file(TO_CMAKE_PATH "$ENV{APPDATA}/Autodesk/Autodesk Fusion 360/API/AddIns" addins_folder)
    set_property(CACHE CMAKE_INSTALL_PREFIX PROPERTY VALUE "${addins_folder}")
endif()
