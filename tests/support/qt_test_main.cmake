# The gtest main for tests of Qt code: a QApplication, the locale the application uses
# and Qt warnings turned into test failures. Linked by each test folder.
find_package(GTest REQUIRED)
add_library(qt_test_main STATIC ${CMAKE_CURRENT_LIST_DIR}/qt_test_main.cpp ${CMAKE_CURRENT_LIST_DIR}/event_wait.cpp
  ${CMAKE_CURRENT_LIST_DIR}/child_half.cpp)
target_include_directories(qt_test_main PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(qt_test_main PUBLIC GTest::gtest qthost_internals Qt6::Widgets)
# The offscreen platform's one screen: as large as a desktop on which the tests' clips
# are shown at their own size.
target_compile_definitions(qt_test_main PRIVATE
  VIERRO_OFFSCREEN_SCREEN="${CMAKE_CURRENT_LIST_DIR}/offscreen_screen.json")
