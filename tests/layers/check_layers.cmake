# Fails when a file of the add-in's sources includes a header of a layer above its own, or the
# host's API from below the conversion layer. Lower layers first; the folders below importers/
# share one layer.
# cmake -DSOURCES=<the src folder> -P this
cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED SOURCES)
    message(FATAL_ERROR "check_layers: SOURCES is not set")
endif()

set(layers platform log sceneapi scene importers convert addin)
list(FIND layers convert lowest_host_user)

file(GLOB_RECURSE files RELATIVE "${SOURCES}" "${SOURCES}/*.h" "${SOURCES}/*.cpp")
list(SORT files)
set(faults "")
foreach(file IN LISTS files)
    string(REGEX MATCH "^[^/]+" folder "${file}")
    list(FIND layers "${folder}" own)
    if(own EQUAL -1)
        list(APPEND faults "${file}: in no layer")
        continue()
    endif()
    file(STRINGS "${SOURCES}/${file}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
        if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^/\"]+)/[^\"]*\"")
            list(FIND layers "${CMAKE_MATCH_1}" included)
            if(included GREATER own)
                list(APPEND faults "${file}: ${folder} includes ${CMAKE_MATCH_1}, a higher layer")
            endif()
        elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<(Core|Fusion)/" AND
               own LESS lowest_host_user)
            list(APPEND faults "${file}: ${folder} includes the host's API")
        endif()
    endforeach()
endforeach()

if(faults)
    list(JOIN faults "\n" text)
    message(FATAL_ERROR "includes that reach up a layer:\n${text}")
endif()
list(LENGTH files count)
message(STATUS "${count} files, every include within its layer or below")
