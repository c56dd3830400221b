# One line per test program:
#   zonimax_add_test(CAppStateTest SOURCES CAppStateTest.cpp LIBS zonimax_core)
# SERIAL: its tests run while no other test runs (screen captures).
# LOCK NAME: its tests run while no other test holding NAME runs (a resource
# that all programs on the display share, such as the clipboard).
# Each TEST becomes its own CTest entry named <platform>.<PREFIX><Suite>.<Test>
# (platform: native, x64 or x86; PREFIX tells apart one source built for
# several host versions), discovered when CTest runs so that building
# never needs Wine.
include(GoogleTest)

function(zonimax_add_test name)
  cmake_parse_arguments(ARG "SERIAL" "PREFIX;LOCK" "SOURCES;LIBS;DEFINITIONS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
  zonimax_set_warnings(${name})
  zonimax_static_runtime(${name})
  if(WIN32)
    # Beside the host libraries and plug-ins they load.
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
  endif()
  set(properties TIMEOUT 600)
  if(ARG_SERIAL)
    # Tests that read the screen back: another test's window opening on the
    # shared display in the meantime would land in their picture.
    list(APPEND properties RUN_SERIAL TRUE)
  endif()
  if(ARG_LOCK)
    list(APPEND properties RESOURCE_LOCK ${ARG_LOCK})
  endif()
  gtest_discover_tests(${name}
    TEST_PREFIX "${ZONIMAX_PLATFORM}.${ARG_PREFIX}"
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES ${properties})
endfunction()

# A test that runs a program and judges its output, for the host program and
# other whole-process checks.
function(zonimax_add_program_test name)
  cmake_parse_arguments(ARG "WILL_FAIL" "PASS;FAIL;WORKING_DIRECTORY" "COMMAND" ${ARGN})
  if(NOT ARG_WORKING_DIRECTORY)
    set(ARG_WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
  endif()
  add_test(NAME "${ZONIMAX_PLATFORM}.${name}" COMMAND ${ARG_COMMAND}
    WORKING_DIRECTORY "${ARG_WORKING_DIRECTORY}")
  if(ARG_PASS)
    set_property(TEST "${ZONIMAX_PLATFORM}.${name}" PROPERTY PASS_REGULAR_EXPRESSION "${ARG_PASS}")
  endif()
  if(ARG_FAIL)
    set_property(TEST "${ZONIMAX_PLATFORM}.${name}" PROPERTY FAIL_REGULAR_EXPRESSION "${ARG_FAIL}")
  endif()
  if(ARG_WILL_FAIL)
    set_property(TEST "${ZONIMAX_PLATFORM}.${name}" PROPERTY WILL_FAIL TRUE)
  endif()
  set_property(TEST "${ZONIMAX_PLATFORM}.${name}" PROPERTY TIMEOUT 300)
endfunction()
