# Run after a test binary is built (cmake -P): writes one add_test per test suite it holds.
# In: TEST_EXECUTABLE, TEST_WORKING_DIR, TEST_EXCLUDE, TEST_ENVIRONMENT, OUTPUT_FILE.

set(negative "")
if(TEST_EXCLUDE)
    set(negative "-${TEST_EXCLUDE}")
endif()

execute_process(
    COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests "--gtest_filter=*${negative}"
    WORKING_DIRECTORY "${TEST_WORKING_DIR}"
    TIMEOUT 120
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${listing}\n${errors}")
endif()

# Suite lines start in the first column and end with '.', perhaps followed by a comment
# ("  # TypeParam = ..."); test lines are indented.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(content "")
set(count 0)
foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
        set(suite "${CMAKE_MATCH_1}")
        string(APPEND content
            "add_test([==[${suite}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*${negative}]==])\n"
            "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==] TIMEOUT 900")
        if(TEST_ENVIRONMENT)
            string(APPEND content " ENVIRONMENT [==[${TEST_ENVIRONMENT}]==]")
        endif()
        string(APPEND content ")\n")
        math(EXPR count "${count} + 1")
    endif()
endforeach()

if(count EQUAL 0)
    message(FATAL_ERROR "${TEST_EXECUTABLE} lists no test suite:\n${listing}")
endif()
file(WRITE "${OUTPUT_FILE}" "${content}")
