# Helpers: one static library per source folder (or a few folders), one test program per test folder.
# Only src/ is on the include path: every project include names its folder ("Engine3D/Mesh.h").

# torvask_library(NAME [DIRS folder-under-src...] [DEPS lib...] [SYSTEM_LIBS lib...])
function(torvask_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS;SYSTEM_LIBS" ${ARGN})
  if(NOT ARG_DIRS)
    set(ARG_DIRS ${name})
  endif()
  set(_sources)
  set(_includes ${CMAKE_SOURCE_DIR}/src)
  foreach(_dir ${ARG_DIRS})
    file(GLOB _dir_sources CONFIGURE_DEPENDS
         ${CMAKE_SOURCE_DIR}/src/${_dir}/*.cpp ${CMAKE_SOURCE_DIR}/src/${_dir}/*.c)
    list(APPEND _sources ${_dir_sources})
  endforeach()
  if(_sources)
    add_library(${name} STATIC ${_sources})
    target_include_directories(${name} PUBLIC ${_includes})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${ARG_SYSTEM_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${_includes})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} ${ARG_SYSTEM_LIBS})
  endif()
endfunction()

# torvask_tests(LIB [DIR folder-under-tests] [NAME program] [EXTRA_LIBS lib...])
# Builds tests/<DIR>/*.cpp into the program <NAME> (default <LIB>Tests) and registers each of its test
# suites with CTest.
function(torvask_tests lib)
  cmake_parse_arguments(ARG "" "DIR;NAME" "EXTRA_LIBS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${lib})
  endif()
  if(NOT ARG_NAME)
    set(ARG_NAME ${lib}Tests)
  endif()
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${ARG_DIR}/*.cpp)
  if(NOT _sources)
    return()
  endif()
  add_executable(${ARG_NAME} ${_sources})
  target_include_directories(${ARG_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${ARG_NAME} PRIVATE ${lib} ${ARG_EXTRA_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  set_property(GLOBAL APPEND PROPERTY TORVASK_TEST_PROGRAMS ${ARG_NAME})
  # One CTest test per suite, listed when the program links.
  set(_suites ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}_suites.cmake)
  add_custom_command(TARGET ${ARG_NAME} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D TEST_EXECUTABLE=$<TARGET_FILE:${ARG_NAME}> -D CTEST_FILE=${_suites}
            -D WORKING_DIR=${CMAKE_BINARY_DIR} -D SOURCE_DIR=${CMAKE_SOURCE_DIR}
            -P ${CMAKE_SOURCE_DIR}/cmake/TorvaskSuites.cmake
    BYPRODUCTS ${_suites}
    VERBATIM)
  # With TORVASK_TESTS_BY_PROGRAM=1 in CTest's environment (scripts/test), the whole program is one test
  # instead: one start of a sanitizer program, not one a suite.
  set(_include ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}_include.cmake)
  set(_program ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${ARG_NAME})
  file(WRITE ${_include}
    "if(NOT EXISTS [=[${_suites}]=])\n"
    "  add_test([=[${ARG_NAME}_NOT_BUILT]=] [=[${ARG_NAME}_NOT_BUILT]=])\n"
    "elseif(\"\$ENV{TORVASK_TESTS_BY_PROGRAM}\" STREQUAL \"1\")\n"
    "  add_test([=[${ARG_NAME}]=] [=[${_program}]=])\n"
    "  set_tests_properties([=[${ARG_NAME}]=] PROPERTIES WORKING_DIRECTORY [=[${CMAKE_BINARY_DIR}]=] "
    "ENVIRONMENT [=[TORVASK_SOURCE_DIR=${CMAKE_SOURCE_DIR}]=] PROCESSORS 2)\n"
    "else()\n  include([=[${_suites}]=])\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_include})
endfunction()

# torvask_mode_library(NAME FROM LIB FILES glob...): a mode's screen files leave the model library LIB for a
# library of their own above the shell, which the game registers.
function(torvask_mode_library name)
  cmake_parse_arguments(ARG "" "FROM" "FILES" ${ARGN})
  file(GLOB _mode_sources CONFIGURE_DEPENDS ${ARG_FILES})
  get_target_property(_model_sources ${ARG_FROM} SOURCES)
  list(REMOVE_ITEM _model_sources ${_mode_sources})
  set_property(TARGET ${ARG_FROM} PROPERTY SOURCES ${_model_sources})
  add_library(${name} STATIC ${_mode_sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC Shell BattleSetup BattleModel CampaignModel)
endfunction()

# torvask_test_costs(TEST SECONDS [TEST SECONDS...]): the COST of each test of this folder that exists (ctest
# starts the costliest first when it has no timings of its own).
function(torvask_test_costs)
  set(_args ${ARGN})
  list(LENGTH _args _n)
  while(_n GREATER 1)
    list(POP_FRONT _args _test _seconds)
    if(TEST ${_test})
      set_tests_properties(${_test} PROPERTIES COST ${_seconds})
    endif()
    list(LENGTH _args _n)
  endwhile()
endfunction()

# torvask_test_weights(TEST [TEST...]): the tests of this folder take two of ctest's job slots, a core's worth
# (scripts/test runs twice as many jobs as there are cores), except the tests named, which take one: runs that
# spend most of their time waiting (on a game's frames, a peer, a time-out), so that two of them share a core.
# Call it last in a folder, after its tests are added.
function(torvask_test_weights)
  get_property(_tests DIRECTORY PROPERTY TESTS)
  foreach(_test IN LISTS _tests)
    set_tests_properties(${_test} PROPERTIES PROCESSORS 2)
  endforeach()
  foreach(_test IN LISTS ARGN)
    if(TEST ${_test})
      set_tests_properties(${_test} PROPERTIES PROCESSORS 1)
    endif()
  endforeach()
endfunction()
