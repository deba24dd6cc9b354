# Installs the build into a scratch prefix and checks that the programs, the desktop
# entry, the icons, the .vantorel file type, the metainfo, the manual pages and the
# copyright land where desktops and Debian look for them.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

include("${CMAKE_CURRENT_LIST_DIR}/installed_files.cmake")
foreach(path IN LISTS VANTOREL_INSTALLED_FILES)
  if(NOT EXISTS "${PREFIX}/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

# Each icon is as large as the folder it is in says, read from the PNG header.
foreach(size 16 32 48 64 128 256)
  file(READ "${PREFIX}/share/icons/hicolor/${size}x${size}/apps/vantorel.png" header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 32 8 width_hex)
  string(SUBSTRING "${header}" 40 8 height_hex)
  math(EXPR width "0x${width_hex}")
  math(EXPR height "0x${height_hex}")
  if(NOT width EQUAL size OR NOT height EQUAL size)
    message(FATAL_ERROR "the ${size}x${size} icon is ${width}x${height}")
  endif()
endforeach()

file(READ "${PREFIX}/share/applications/vantorel.desktop" entry)
foreach(line "Exec=${PREFIX}/bin/vantorel %f" "Icon=vantorel" "MimeType=application/x-vantorel-assessment;"
             "Categories=Science;Engineering;")
  string(FIND "${entry}" "\n${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the desktop entry lacks the line ${line}:\n${entry}")
  endif()
endforeach()

file(READ "${PREFIX}/share/mime/packages/vantorel.xml" mime)
if(NOT mime MATCHES "<mime-type type=\"application/x-vantorel-assessment\">"
   OR NOT mime MATCHES "<glob pattern=\"\\*\\.vantorel\"/>")
  message(FATAL_ERROR "the file type does not claim *.vantorel:\n${mime}")
endif()

# The copyright as the About box states it, with the map's data credited.
file(READ "${PREFIX}/share/doc/vantorel/copyright" copyright)
foreach(text "Copyright: Calden Software Ltd" "This program is protected by copyright" "Made with Natural Earth")
  string(FIND "${copyright}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the copyright file does not say \"${text}\"")
  endif()
endforeach()

# A direct install, with the desktop's tool installed, brings the file types up to date:
# the type is known by its glob.
find_program(UPDATE_MIME update-mime-database)
if(UPDATE_MIME)
  file(READ "${PREFIX}/share/mime/globs2" globs)
  if(NOT globs MATCHES "application/x-vantorel-assessment:\\*\\.vantorel")
    message(FATAL_ERROR "the mime database was not brought up to date:\n${globs}")
  endif()
endif()
message(STATUS "1 passed, 0 failed")
