# nimbrel_add_test(NAME SOURCES ... LIBS ... [PREFIX text] [PROPERTIES name value ...]): one
# GoogleTest executable registered with CTest; PREFIX goes before each test case's name (for a
# second build of the same tests), PROPERTIES are set on each of its test cases.
# Discovery runs at test time so that cross-built tests are listed through the emulator. Cases of
# parameterised tests keep the names their generators give, with no printed parameter after them.
include(GoogleTest)

function(nimbrel_add_test name)
    cmake_parse_arguments(ARG "" "PREFIX" "SOURCES;LIBS;PROPERTIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main nimbrel_warnings)
    target_compile_definitions(${name} PRIVATE
        NIMBREL_SOURCE_DIR="${PROJECT_SOURCE_DIR}" NIMBREL_BINARY_DIR="${PROJECT_BINARY_DIR}")
    # The user's own settings must not reach a test, nor a test's choices the user: the add-in and
    # the programs it runs keep them in a folder of the build that no test writes unless it says.
    if(CMAKE_CROSSCOMPILING)
        set(settings_folder "APPDATA=Z:${PROJECT_BINARY_DIR}/test-user-settings")
    else()
        set(settings_folder "XDG_CONFIG_HOME=${PROJECT_BINARY_DIR}/test-user-settings")
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
        TEST_PREFIX "${ARG_PREFIX}" PROPERTIES ENVIRONMENT "${settings_folder}" ${ARG_PROPERTIES})
endfunction()

# nimbrel_add_skipped_test(NAME REASON): a test that this build cannot run, which CTest reports as
# skipped with its reason instead of leaving it out unseen.
function(nimbrel_add_skipped_test name reason)
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "skipped: ${reason}")
    set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "skipped: ")
endfunction()
