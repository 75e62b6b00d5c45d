# One ctest entry per test suite: the suite's tests run in order in one process. A process of
# their own for each of a thousand tests spent most of the run starting and ending programs (about
# 0.8 s each under the sanitizers, against 0.04 s for the average test's own work).
#
# quillaro_add_test_suites(<target> [EXCLUDE <gtest patterns>] [ENVIRONMENT <var=value>...])
# lists the suites after every build of <target> and registers them for ctest. EXCLUDE names
# tests left out of every suite (gtest filter patterns, ':'-separated); a suite with none left
# gets no entry.

set(QUILLARO_LIST_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/QuillaroListTestSuites.cmake)

function(quillaro_add_test_suites target)
    cmake_parse_arguments(arg "" "EXCLUDE" "ENVIRONMENT" ${ARGN})
    set(suites_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
    set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)

    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND}
            -D "TEST_EXECUTABLE=$<TARGET_FILE:${target}>"
            -D "TEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}"
            -D "TEST_EXCLUDE=${arg_EXCLUDE}"
            -D "TEST_ENVIRONMENT=${arg_ENVIRONMENT}"
            -D "OUTPUT_FILE=${suites_file}"
            -P ${QUILLARO_LIST_TEST_SUITES_SCRIPT}
        BYPRODUCTS ${suites_file}
        VERBATIM)

    # ctest reads the list only once the binary has been built and listed.
    file(WRITE ${include_file}
        "if(EXISTS \"${suites_file}\")\n"
        "    include(\"${suites_file}\")\n"
        "else()\n"
        "    add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
