# Run after a test program links: lists its suites and writes one CTest test per suite, so that each suite
# runs in one process rather than each case in its own (a sanitizer program's start costs about a second).
# Variables: TEST_EXECUTABLE, CTEST_FILE, WORKING_DIR, SOURCE_DIR.
execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
                OUTPUT_VARIABLE _out ERROR_VARIABLE _err RESULT_VARIABLE _rc TIMEOUT 120)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${_rc}): ${_err}")
endif()
string(REPLACE ";" "," _out "${_out}")
string(REPLACE "\n" ";" _lines "${_out}")
set(_script "")
set(_count 0)
foreach(_line IN LISTS _lines)
  if(_line MATCHES "^([^ ]+)\\.( +#.*)?$")
    set(_suite "${CMAKE_MATCH_1}")
    if(_suite MATCHES "^DISABLED_")
      continue()
    endif()
    string(APPEND _script
      "add_test([=[${_suite}]=] [=[${TEST_EXECUTABLE}]=] [=[--gtest_filter=${_suite}.*]=])\n"
      "set_tests_properties([=[${_suite}]=] PROPERTIES WORKING_DIRECTORY [=[${WORKING_DIR}]=] "
      "ENVIRONMENT [=[TORVASK_SOURCE_DIR=${SOURCE_DIR}]=])\n")
    math(EXPR _count "${_count} + 1")
  endif()
endforeach()
if(_count EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} lists no test suite")
endif()
file(WRITE "${CTEST_FILE}" "${_script}")
