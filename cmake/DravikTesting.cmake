# Test helpers shared by every folder under tests/.
#
# dravik_add_gtest(<name>
#     SOURCES <files...>
#     LIBS <targets...>
#     LABELS <labels...>          # fast, media, gui, dvd, slow ...
#     FIXTURES <fixtures...>      # media, dvd: generated test media the tests read
#     GUI                         # use the Qt test main (QApplication, offscreen)
#     OWN_MAIN)                   # the test brings its own main (it sets up a display first)
#
# Every test binary uses a main from tests/support that gives each test process a private
# HOME and XDG folders, QT_QPA_PLATFORM=offscreen and SDL_AUDIODRIVER=dummy, so no test
# reads or writes the developer's own settings.

include(GoogleTest)

set(DRAVIK_TEST_MEDIA_DIR ${CMAKE_BINARY_DIR}/testmedia CACHE INTERNAL "generated test media")

function(dravik_add_gtest name)
  cmake_parse_arguments(T "GUI;OWN_MAIN" "" "SOURCES;LIBS;LABELS;FIXTURES;SERIAL" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_OWN_MAIN)
    target_link_libraries(${name} PRIVATE dravik_test_environment GTest::gtest GTest::gmock)
  elseif(T_GUI)
    target_link_libraries(${name} PRIVATE dravik_gui_test_main)
  else()
    target_link_libraries(${name} PRIVATE dravik_test_main)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS})
  target_compile_definitions(${name} PRIVATE
    DRAVIK_TEST_MEDIA_DIR="${DRAVIK_TEST_MEDIA_DIR}"
    DRAVIK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    DRAVIK_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60)
  # Discovery at test time flattens list-valued properties (two labels swallowed the fixture),
  # so the labels and fixtures are set by a file that ctest reads after the discovered tests.
  set(props_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
  set(props "LABELS \"${T_LABELS}\"")
  if(T_FIXTURES)
    string(APPEND props " FIXTURES_REQUIRED \"${T_FIXTURES}\"")
  endif()
  # SERIAL names tests that measure processor time: they run with nothing beside them.
  set(serial "")
  foreach(test IN LISTS T_SERIAL)
    string(APPEND serial "  set_tests_properties(\"${test}\" PROPERTIES RUN_SERIAL TRUE)\n")
  endforeach()
  file(WRITE ${props_file}
    "if(DEFINED ${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES ${props})\n${serial}endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${props_file})
endfunction()
