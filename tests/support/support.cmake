# Helpers the tests share: a test double of the media control that records its calls,
# and answering message boxes. main_window_harness.h, which runs the program's main
# window, is a header only: the tests that include it link the program themselves.
add_library(test_support STATIC
  ${CMAKE_CURRENT_LIST_DIR}/message_boxes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recording_control.cpp)
target_include_directories(test_support PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(test_support PUBLIC framework qt_test_main)

# The recording windows of the message-sequence tests (message_log.h).
add_library(message_log STATIC ${CMAKE_CURRENT_LIST_DIR}/message_log.cpp)
target_include_directories(message_log PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(message_log PUBLIC qt_test_main)

# Under the sanitizers, the leaks of the engine's libraries are not ours to report.
set(VIERRO_LSAN_OPTIONS "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/lsan.supp:print_suppressions=0")

# Registers a gtest executable with CTest, offscreen and labelled "unit"; under the
# sanitizers the engine's libraries' own leaks are suppressed.
function(vierro_add_unit_tests target prefix)
  # A hang fails the test within two minutes instead of holding up the suite.
  set(properties LABELS unit TIMEOUT 120)
  if(VIERRO_SANITIZE)
    list(APPEND properties ENVIRONMENT "${VIERRO_LSAN_OPTIONS}")
  endif()
  target_compile_definitions(${target} PRIVATE VIERRO_CLIPS_DIR="${VIERRO_CLIPS_DIR}")
  add_dependencies(${target} test_clips)
  gtest_discover_tests(${target} TEST_PREFIX ${prefix}. DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
    PROPERTIES ${properties})
endfunction()

# Storage that answers slowly: it stands in for open() in the test process that links it,
# and the process exports its symbols so that the engine's libraries reach it.
add_library(slow_storage STATIC ${CMAKE_CURRENT_LIST_DIR}/slow_storage.cpp)
target_include_directories(slow_storage PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(slow_storage PUBLIC ${CMAKE_DL_LIBS})

# The temporary desktop the tests of the registry's view, of starting programs and of
# opening links run on; it sets itself up at static initialisation.
add_library(temp_desktop STATIC ${CMAKE_CURRENT_LIST_DIR}/temp_desktop.cpp)
target_include_directories(temp_desktop PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(temp_desktop PRIVATE qt_test_main)

# Storage whose reads hang or fail part way: linked into a test process, or
# preloaded into the program (storage_faults.h).
add_library(storage_faults SHARED ${CMAKE_CURRENT_LIST_DIR}/storage_faults.cpp)
target_include_directories(storage_faults PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(storage_faults PRIVATE ${CMAKE_DL_LIBS})
