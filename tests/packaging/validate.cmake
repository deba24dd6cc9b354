# Runs the desktop's own validator on one kind of installed file (WHAT: desktop,
# metainfo, man or mime) under PREFIX, and fails on any complaint. Prints "SKIPPED:"
# when the validator is not installed.
function(require tool)
  find_program(found_${tool} ${tool})
  if(NOT found_${tool})
    message("SKIPPED: ${tool} is not installed")
    return()
  endif()
  set(found_tool "${found_${tool}}" PARENT_SCOPE)
endfunction()

# Fails unless the command succeeds with nothing on standard error.
function(expect_clean what)
  execute_process(${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "${what} (${result}):\n${out}${err}")
  endif()
endfunction()

set(share "${PREFIX}/share")
if(WHAT STREQUAL "desktop")
  require(desktop-file-validate)
  if(found_tool)
    expect_clean("desktop-file-validate complains about vantorel.desktop"
                 COMMAND "${found_tool}" "${share}/applications/vantorel.desktop")
  endif()
elseif(WHAT STREQUAL "metainfo")
  # No error and no warning. One note is expected: the id's first part is the
  # publisher's top-level domain, which AppStream does not know.
  require(appstreamcli)
  if(found_tool)
    set(metainfo "${share}/metainfo/example.calden.vantorel.metainfo.xml")
    execute_process(COMMAND "${found_tool}" validate --no-net "${metainfo}"
                    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT result EQUAL 0 OR out MATCHES "(^|\n)[EW]: ")
      message(FATAL_ERROR "appstreamcli validate complains about the metainfo (${result}):\n${out}")
    endif()
  endif()
elseif(WHAT STREQUAL "man")
  # As Debian's lintian reads them: groff with its warnings on.
  require(groff)
  if(found_tool)
    foreach(page vantorel vantorel-batch)
      expect_clean("groff warns about ${page}(1)"
                   COMMAND gzip -dc "${share}/man/man1/${page}.1.gz"
                   COMMAND "${found_tool}" -man -Tutf8 -ww -z)
    endforeach()
  endif()
elseif(WHAT STREQUAL "mime")
  require(xmllint)
  if(found_tool)
    expect_clean("the file type is not well-formed XML"
                 COMMAND "${found_tool}" --noout "${share}/mime/packages/vantorel.xml")
  endif()
else()
  message(FATAL_ERROR "nothing to validate: WHAT=${WHAT}")
endif()
