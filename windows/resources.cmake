# Windows resources of each program, one .rc configured per tool from
# tool.rc.in: the shared manifest and a version resource from PROJECT_VERSION.
set(NUV_MANIFEST ${CMAKE_CURRENT_LIST_DIR}/tool.manifest)
foreach(tool nuvprep nuvmarks nuvlink nuvcheck)
  set(NUV_TOOL_NAME ${tool})
  set(rc ${CMAKE_BINARY_DIR}/generated/${tool}.rc)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/tool.rc.in ${rc} @ONLY)
  # The resource compiler reports no dependency on the manifest it embeds.
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${NUV_MANIFEST})
  target_sources(${tool} PRIVATE ${rc})
  if(MSVC)
    # The manifest is in the resource; the linker's default one would clash.
    target_link_options(${tool} PRIVATE /MANIFEST:NO)
  endif()
endforeach()
