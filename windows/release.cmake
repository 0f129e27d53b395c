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

# The two Japanese texts, written by windows/user_texts.py as Notepad reads
# them on every Windows from 7 on (a byte-order mark and CR LF); the
# repository keeps UTF-8 with LF, which diffs and edits well. The readme gains
# the history of changes (CHANGES) and where to ask: NUV_PROJECT_URL, the
# project's page, which the release sets (empty: the readme says where the
# source code is). The reference of the source formats is docs/sources.md as
# plain text. A build without Python (a plain MSVC one) has neither text nor
# a target "release".
find_program(NUV_PYTHON NAMES python3 python)
if(NOT NUV_PYTHON)
  message(STATUS "No Python: no Japanese texts and no target \"release\"")
  return()
endif()
set(NUV_PROJECT_URL "" CACHE STRING "The project's page, named in the users' readme")
set(docs ${CMAKE_BINARY_DIR}/docs)
set(readme_source ${PROJECT_SOURCE_DIR}/docs/はじめにお読みください.txt)
set(reference_source ${PROJECT_SOURCE_DIR}/docs/sources.md)
set(texts_script ${PROJECT_SOURCE_DIR}/windows/user_texts.py)
add_custom_command(OUTPUT ${docs}/はじめにお読みください.txt
  COMMAND ${CMAKE_COMMAND} -E make_directory ${docs}
  COMMAND ${NUV_PYTHON} ${texts_script} readme ${readme_source}
    ${PROJECT_SOURCE_DIR}/CHANGES --url=${NUV_PROJECT_URL} ${docs}/はじめにお読みください.txt
  DEPENDS ${texts_script} ${readme_source} ${PROJECT_SOURCE_DIR}/CHANGES
  VERBATIM)
add_custom_command(OUTPUT ${docs}/設定ファイルの書き方.txt
  COMMAND ${CMAKE_COMMAND} -E make_directory ${docs}
  COMMAND ${NUV_PYTHON} ${texts_script} reference ${reference_source}
    ${docs}/設定ファイルの書き方.txt
  DEPENDS ${texts_script} ${reference_source}
  VERBATIM)
# The licence and the history as LICENSE.txt and CHANGES.txt, names that
# Explorer opens in Notepad with a double-click.
foreach(name LICENSE CHANGES)
  add_custom_command(OUTPUT ${docs}/${name}.txt
    COMMAND ${CMAKE_COMMAND} -E make_directory ${docs}
    COMMAND ${NUV_PYTHON} ${texts_script} notepad ${PROJECT_SOURCE_DIR}/${name} ${docs}/${name}.txt
    DEPENDS ${texts_script} ${PROJECT_SOURCE_DIR}/${name}
    VERBATIM)
endforeach()
set(NUV_USER_TEXTS ${docs}/はじめにお読みください.txt ${docs}/設定ファイルの書き方.txt
  ${docs}/LICENSE.txt ${docs}/CHANGES.txt)
add_custom_target(user_texts ALL DEPENDS ${NUV_USER_TEXTS})
install(FILES ${NUV_USER_TEXTS} DESTINATION .)

# The zip and its checksum in the build folder, packed by a Python script.
# The folder it is packed from is emptied first, so that nothing of an
# earlier build slips in.
set(stage ${CMAKE_BINARY_DIR}/release-files)
set(NUV_RELEASE_ZIP ${CMAKE_BINARY_DIR}/${PROJECT_NAME}-${PROJECT_VERSION}-win64.zip)
add_custom_target(release
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${stage} --config $<CONFIG>
  COMMAND ${NUV_PYTHON} ${PROJECT_SOURCE_DIR}/windows/make_zip.py
    --source ${PROJECT_SOURCE_DIR} --files ${stage} --output ${NUV_RELEASE_ZIP}
  COMMENT "Packing ${NUV_RELEASE_ZIP}"
  VERBATIM)
add_dependencies(release ${NUV_SHIPPED_PROGRAMS} user_texts)
