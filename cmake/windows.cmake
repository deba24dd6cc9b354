# What a Windows build adds: each program's resources (icon, version, manifest), and,
# when cross-built, the running of programs and tests under Wine.

set(VANTOREL_PUBLISHER "Calden Software Ltd")
set(VANTOREL_COPYRIGHT "Copyright (C) ${VANTOREL_PUBLISHER}. This program is protected by copyright, and unauthorised copying or distribution of it, or of any part of it, is prohibited")

# Gives a program the icon, a version resource and the manifest (per-monitor DPI
# awareness, UTF-8 as the process code page, the common controls' v6 look).
function(vantorel_windows_resources target description)
  set(VANTOREL_RC_DESCRIPTION "${description}")
  set(VANTOREL_RC_FILENAME "${target}.exe")
  set(VANTOREL_RC_INTERNAL "${target}")
  set(VANTOREL_RC_ICON "${PROJECT_SOURCE_DIR}/packaging/windows/vantorel.ico")
  set(VANTOREL_RC_MANIFEST "${PROJECT_SOURCE_DIR}/packaging/windows/vantorel.manifest")
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${VANTOREL_RC_ICON} ${VANTOREL_RC_MANIFEST})
endfunction()

if(CMAKE_CROSSCOMPILING)
  # All the programs in one folder, as the installed program folder has them: the batch
  # tool finds its Qt helper beside it, and every Qt program finds the report's fonts in
  # fonts/ beside it, where Windows (or Wine) lacks Arial and Times New Roman.
  set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  file(GLOB liberation /usr/share/fonts/truetype/liberation/LiberationSans-*.ttf
                       /usr/share/fonts/truetype/liberation/LiberationSerif-*.ttf)
  file(COPY ${liberation} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/fonts)

  find_program(VANTOREL_WINE NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
  find_program(VANTOREL_WINE NAMES wine64 wine)
  set(VANTOREL_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
  # The DLLs' folders as Wine sees the Linux file system (drive Z:).
  set(dll_dirs ${VANTOREL_MINGW_RUNTIME_DIRS})
  if(VANTOREL_BUILD_UI)
    find_package(Qt6 6.4 REQUIRED COMPONENTS Core)
    list(PREPEND dll_dirs ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS})
  endif()
  set(VANTOREL_WINEPATH "")
  foreach(dir IN LISTS dll_dirs)
    string(REPLACE "/" "\\" dir "Z:${dir}")
    string(APPEND VANTOREL_WINEPATH "${dir};")
  endforeach()
  configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  if(VANTOREL_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
  else()
    message(STATUS "No Wine: the Windows programs build, but their tests cannot run here")
  endif()
endif()
