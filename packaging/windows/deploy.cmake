# Puts the program folder together (cmake -P): the programs, the DLLs they load (found
# by reading their imports, so only the Qt modules used go in), only the Qt plugins the
# programs use, the MinGW run-time, the report's fonts and the worked example; then
# writes the installer's lists of files to install and to remove.
#
# Variables: STAGE (the folder to fill), PROGRAMS, QT_PREFIX, RUNTIME_DIRS, OBJDUMP,
# SOURCE_DIR, FONTS_DIR, FONTS_LICENCE, LIBRARY_LICENCES (the notices of the libraries
# linked in statically), FILES_NSH, UNFILES_NSH.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${STAGE}")
file(MAKE_DIRECTORY "${STAGE}")

# The plugins the programs load: the Windows platform (the offscreen one draws the batch
# tool's reports), the native style, and SVG pictures and icons.
set(plugins platforms/qwindows.dll platforms/qoffscreen.dll styles/qwindowsvistastyle.dll
            imageformats/qsvg.dll iconengines/qsvgicon.dll)
set(binaries ${PROGRAMS})
foreach(program IN LISTS PROGRAMS)
  file(COPY "${program}" DESTINATION "${STAGE}")
endforeach()
foreach(plugin IN LISTS plugins)
  get_filename_component(folder "${plugin}" DIRECTORY)
  file(COPY "${QT_PREFIX}/plugins/${plugin}" DESTINATION "${STAGE}/${folder}")
  list(APPEND binaries "${QT_PREFIX}/plugins/${plugin}")
endforeach()

# Every DLL they import, and the DLLs those import, found in the Qt or the MinGW folders
# by their exact names; the system's own (kernel32.dll and the like) stay out.
set(queue ${binaries})
set(seen "")
set(system_dlls "")
while(queue)
  list(POP_FRONT queue binary)
  execute_process(COMMAND "${OBJDUMP}" -p "${binary}" OUTPUT_VARIABLE imports RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${OBJDUMP} cannot read ${binary}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\n]+" names "${imports}")
  foreach(line IN LISTS names)
    string(REGEX REPLACE "^DLL Name: " "" dll "${line}")
    string(STRIP "${dll}" dll)
    if(dll IN_LIST seen)
      continue()
    endif()
    list(APPEND seen "${dll}")
    set(found "")
    foreach(folder "${QT_PREFIX}/bin" ${RUNTIME_DIRS})
      if(EXISTS "${folder}/${dll}")
        set(found "${folder}/${dll}")
        break()
      endif()
    endforeach()
    if(found)
      file(COPY "${found}" DESTINATION "${STAGE}")
      list(APPEND queue "${found}")
    else()
      list(APPEND system_dlls "${dll}")
    endif()
  endforeach()
endwhile()
list(SORT system_dlls)
list(JOIN system_dlls " " system_list)
message(STATUS "Left to Windows: ${system_list}")

# Qt looks for its plugins beside the program, never in a folder above it.
file(WRITE "${STAGE}/qt.conf" "[Paths]\r\nPrefix = .\r\nPlugins = .\r\n")

# Metric-compatible stand-ins for Arial and Times New Roman, loaded where Windows lacks them.
file(MAKE_DIRECTORY "${STAGE}/fonts")
foreach(family Sans Serif)
  foreach(style Regular Bold Italic BoldItalic)
    file(COPY "${FONTS_DIR}/Liberation${family}-${style}.ttf" DESTINATION "${STAGE}/fonts")
  endforeach()
endforeach()
file(COPY_FILE "${FONTS_LICENCE}" "${STAGE}/fonts/LICENCE.txt")

# The workbook libraries are linked into the programs; their notices go with them.
file(MAKE_DIRECTORY "${STAGE}/licences")
foreach(licence IN LISTS LIBRARY_LICENCES)
  file(COPY "${licence}" DESTINATION "${STAGE}/licences")
endforeach()

file(MAKE_DIRECTORY "${STAGE}/examples")
file(COPY "${SOURCE_DIR}/examples/worked-example.vantorel" DESTINATION "${STAGE}/examples")
file(COPY "${SOURCE_DIR}/packaging/windows/vantorel.ico" DESTINATION "${STAGE}")

# The installer's lists: each folder, then its files; removal in the reverse order.
file(GLOB_RECURSE staged RELATIVE "${STAGE}" "${STAGE}/*")
list(SORT staged)
set(install_text "")
set(remove_files "")
set(folders "")
set(current_folder "-")
foreach(path IN LISTS staged)
  get_filename_component(folder "${path}" DIRECTORY)
  string(REPLACE "/" "\\" windows_path "${path}")
  string(REPLACE "/" "\\" windows_folder "${folder}")
  if(NOT folder STREQUAL current_folder)
    if(folder STREQUAL "")
      string(APPEND install_text "SetOutPath \"$INSTDIR\"\n")
    else()
      string(APPEND install_text "SetOutPath \"$INSTDIR\\${windows_folder}\"\n")
      list(APPEND folders "${windows_folder}")
    endif()
    set(current_folder "${folder}")
  endif()
  string(REPLACE "/" "\\" stage_windows "${STAGE}")
  string(APPEND install_text "File \"${STAGE}/${path}\"\n")
  string(APPEND remove_files "Delete \"$INSTDIR\\${windows_path}\"\n")
endforeach()
string(APPEND install_text "SetOutPath \"$INSTDIR\"\n")
list(REMOVE_DUPLICATES folders)
list(REVERSE folders)
foreach(folder IN LISTS folders)
  string(APPEND remove_files "RMDir \"$INSTDIR\\${folder}\"\n")
endforeach()
file(WRITE "${FILES_NSH}" "${install_text}")
file(WRITE "${UNFILES_NSH}" "${remove_files}")
