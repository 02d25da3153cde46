# One place for the warning flags every target of ours builds with; a warning fails the build.
add_library(nimbrel_warnings INTERFACE)
if(MSVC)
    target_compile_options(nimbrel_warnings INTERFACE /W4)
else()
    target_compile_options(nimbrel_warnings INTERFACE -Wall -Wextra -Werror)
endif()
