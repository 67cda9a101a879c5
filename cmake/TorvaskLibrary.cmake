# Helpers: one static library per source folder, one test program per test folder.

# torvask_library(NAME [DIR folder-under-src] [DEPS lib...] [SYSTEM_LIBS lib...])
function(torvask_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS;SYSTEM_LIBS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${name})
  endif()
  file(GLOB _sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/${ARG_DIR}/*.cpp ${CMAKE_SOURCE_DIR}/src/${ARG_DIR}/*.c)
  if(_sources)
    add_library(${name} STATIC ${_sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/src/${ARG_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${ARG_SYSTEM_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/src/${ARG_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} ${ARG_SYSTEM_LIBS})
  endif()
endfunction()

# torvask_tests(LIB [DIR folder-under-tests] [EXTRA_LIBS lib...])
# Builds tests/<DIR>/*.cpp into the program <LIB>Tests and registers every test case with CTest.
function(torvask_tests lib)
  cmake_parse_arguments(ARG "" "DIR" "EXTRA_LIBS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${lib})
  endif()
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${ARG_DIR}/*.cpp)
  if(NOT _sources)
    return()
  endif()
  add_executable(${lib}Tests ${_sources})
  target_include_directories(${lib}Tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${lib}Tests PRIVATE ${lib} ${ARG_EXTRA_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${lib}Tests
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TORVASK_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
