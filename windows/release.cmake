# The release: what a user unpacks beside nuv.exe, as `cmake --install`
# lays it out, and the target "release", which installs it into a folder of
# its own and packs nuv-tools-<version>-win64.zip and SHA256SUMS from it.
#
# The zip is flat, so that the programs land beside nuv.exe; the sample
# sources go under nuvconfs-sample/, where unpacking can never offer to
# replace the user's own nuvconfs/*.user.

set(NUV_SHIPPED_PROGRAMS nuvprep nuvmarks nuvlink)
# The source checker ships as soon as this tree builds it.
if(TARGET nuvcheck)
  list(APPEND NUV_SHIPPED_PROGRAMS nuvcheck)
endif()
install(TARGETS ${NUV_SHIPPED_PROGRAMS} RUNTIME DESTINATION .)
install(DIRECTORY examples/nuvconfs/ DESTINATION nuvconfs-sample)

# Writes the UTF-8 text |source| to |target| as Notepad reads it on every
# Windows from 7 on: a byte-order mark (without one, Notepad before Windows 10
# takes a file for the ANSI code page, Shift-JIS) and CR LF line ends (the
# Notepad of Windows 7 and 8 shows a lone LF as nothing). The repository keeps
# the plain UTF-8 text with LF, which diffs and edits well.
function(nuv_notepad_text source target)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  string(ASCII 239 187 191 bom)
  file(WRITE ${target} "${bom}${text}")
endfunction()

set(docs ${CMAKE_BINARY_DIR}/docs)
nuv_notepad_text(${PROJECT_SOURCE_DIR}/docs/はじめにお読みください.txt
  ${docs}/はじめにお読みください.txt)
nuv_notepad_text(${PROJECT_SOURCE_DIR}/docs/sources.md ${docs}/設定ファイルの書き方.txt)
install(FILES ${docs}/はじめにお読みください.txt ${docs}/設定ファイルの書き方.txt
  DESTINATION .)

# The zip and its checksum in the build folder, packed by a Python script;
# a build without Python (a plain MSVC one) has no target "release". The
# folder it is packed from is emptied first, so that nothing of an earlier
# build slips in.
find_program(NUV_PYTHON NAMES python3 python)
if(NOT NUV_PYTHON)
  message(STATUS "No Python: no target \"release\"")
  return()
endif()
set(stage ${CMAKE_BINARY_DIR}/release-files)
set(NUV_RELEASE_ZIP ${CMAKE_BINARY_DIR}/${PROJECT_NAME}-${PROJECT_VERSION}-win64.zip)
add_custom_target(release
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${stage} --config $<CONFIG>
  COMMAND ${NUV_PYTHON} ${PROJECT_SOURCE_DIR}/windows/make_zip.py
    --source ${PROJECT_SOURCE_DIR} --files ${stage} --output ${NUV_RELEASE_ZIP}
  COMMENT "Packing ${NUV_RELEASE_ZIP}"
  VERBATIM)
add_dependencies(release ${NUV_SHIPPED_PROGRAMS})
