# Installs the build into a scratch prefix and checks that the program, the desktop
# entry and both icons land where desktops look for them.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

foreach(path
    bin/vantorel
    share/applications/vantorel.desktop
    share/icons/hicolor/32x32/apps/vantorel.png
    share/icons/hicolor/scalable/apps/vantorel.svg)
  if(NOT EXISTS "${PREFIX}/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

file(READ "${PREFIX}/share/applications/vantorel.desktop" entry)
if(NOT entry MATCHES "Exec=${PREFIX}/bin/vantorel\n")
  message(FATAL_ERROR "the desktop entry does not start the installed program:\n${entry}")
endif()
if(NOT entry MATCHES "Icon=vantorel\n")
  message(FATAL_ERROR "the desktop entry names no icon:\n${entry}")
endif()
message(STATUS "1 passed, 0 failed")
