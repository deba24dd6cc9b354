# The workbook libraries: minizip's unzip API for reading .xlsx and .ods, libxlsxwriter
# for writing the results workbook. On Linux Debian's packages (libminizip-dev,
# libxlsxwriter-dev) through pkg-config; for Windows the static MinGW builds that
# scripts/windows-spreadsheet-libs unpacks, found under CMAKE_PREFIX_PATH, with
# zlib from Debian's libz-mingw-w64-dev. Either way the targets are vantorel::minizip
# and vantorel::xlsxwriter.
if(TARGET vantorel::minizip)
  return()
endif()

if(WIN32)
  find_path(VANTOREL_MINIZIP_INCLUDE_DIR minizip/unzip.h REQUIRED)
  find_library(VANTOREL_MINIZIP_LIBRARY NAMES libminizip.a minizip REQUIRED)
  find_path(VANTOREL_XLSXWRITER_INCLUDE_DIR xlsxwriter.h REQUIRED)
  find_library(VANTOREL_XLSXWRITER_LIBRARY NAMES libxlsxwriter.a xlsxwriter REQUIRED)
  find_library(VANTOREL_ZLIB_LIBRARY NAMES libz.a z REQUIRED)
  add_library(vantorel::zlib STATIC IMPORTED GLOBAL)
  set_target_properties(vantorel::zlib PROPERTIES IMPORTED_LOCATION ${VANTOREL_ZLIB_LIBRARY})
  add_library(vantorel::minizip STATIC IMPORTED GLOBAL)
  set_target_properties(vantorel::minizip PROPERTIES IMPORTED_LOCATION ${VANTOREL_MINIZIP_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${VANTOREL_MINIZIP_INCLUDE_DIR}
    INTERFACE_LINK_LIBRARIES vantorel::zlib)
  # Linked as -lxlsxwriter -lminizip -lz: each after the libraries that use it.
  add_library(vantorel::xlsxwriter STATIC IMPORTED GLOBAL)
  set_target_properties(vantorel::xlsxwriter PROPERTIES IMPORTED_LOCATION ${VANTOREL_XLSXWRITER_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${VANTOREL_XLSXWRITER_INCLUDE_DIR}
    INTERFACE_LINK_LIBRARIES vantorel::minizip)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(VANTOREL_MINIZIP REQUIRED IMPORTED_TARGET GLOBAL minizip)
  pkg_check_modules(VANTOREL_XLSXWRITER REQUIRED IMPORTED_TARGET GLOBAL xlsxwriter)
  add_library(vantorel::minizip ALIAS PkgConfig::VANTOREL_MINIZIP)
  add_library(vantorel::xlsxwriter ALIAS PkgConfig::VANTOREL_XLSXWRITER)
endif()
