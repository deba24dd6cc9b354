# Installs the build into a scratch prefix and checks that the program, the desktop
# entry, both icons and the .vantorel file type land where desktops look for them.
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
    share/icons/hicolor/scalable/apps/vantorel.svg
    share/mime/packages/vantorel.xml)
  if(NOT EXISTS "${PREFIX}/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

file(READ "${PREFIX}/share/applications/vantorel.desktop" entry)
if(NOT entry MATCHES "Exec=${PREFIX}/bin/vantorel %f\n")
  message(FATAL_ERROR "the desktop entry does not start the installed program:\n${entry}")
endif()
if(NOT entry MATCHES "Icon=vantorel\n")
  message(FATAL_ERROR "the desktop entry names no icon:\n${entry}")
endif()
if(NOT entry MATCHES "MimeType=application/x-vantorel-assessment;\n")
  message(FATAL_ERROR "the desktop entry does not open assessment files:\n${entry}")
endif()
find_program(DESKTOP_VALIDATE desktop-file-validate)
if(DESKTOP_VALIDATE)
  execute_process(COMMAND "${DESKTOP_VALIDATE}" "${PREFIX}/share/applications/vantorel.desktop"
                  RESULT_VARIABLE valid OUTPUT_VARIABLE complaints ERROR_VARIABLE complaints)
  if(NOT valid EQUAL 0)
    message(FATAL_ERROR "the desktop entry is not valid:\n${complaints}")
  endif()
endif()

file(READ "${PREFIX}/share/mime/packages/vantorel.xml" mime)
if(NOT mime MATCHES "<mime-type type=\"application/x-vantorel-assessment\">"
   OR NOT mime MATCHES "<glob pattern=\"\\*\\.vantorel\"/>")
  message(FATAL_ERROR "the file type does not claim *.vantorel:\n${mime}")
endif()
find_program(XMLLINT xmllint)
if(XMLLINT)
  execute_process(COMMAND "${XMLLINT}" --noout "${PREFIX}/share/mime/packages/vantorel.xml" RESULT_VARIABLE xml)
  if(NOT xml EQUAL 0)
    message(FATAL_ERROR "the file type is not well-formed XML")
  endif()
endif()
# Where the desktop's tool is installed, the install ran it: the type is known by its glob.
find_program(UPDATE_MIME update-mime-database)
if(UPDATE_MIME)
  file(READ "${PREFIX}/share/mime/globs2" globs)
  if(NOT globs MATCHES "application/x-vantorel-assessment:\\*\\.vantorel")
    message(FATAL_ERROR "the mime database was not brought up to date:\n${globs}")
  endif()
endif()
message(STATUS "1 passed, 0 failed")
