# Windows resources of each program, one .rc configured per tool from
# tool.rc.in: the shared manifest, the tool's icon and a version resource
# from PROJECT_VERSION, with the copyright line of LICENSE.
set(NUV_MANIFEST ${CMAKE_CURRENT_LIST_DIR}/tool.manifest)
set(NUV_COMPANY "nuv-tools contributors")
set(NUV_COPYRIGHT "Copyright (c) 2026 nuv-tools contributors")
set(NUV_DESCRIPTION_JA_nuvprep "NUV 設定ファイル コンパイラー")
set(NUV_DESCRIPTION_EN_nuvprep "NUV configuration compiler")
set(NUV_DESCRIPTION_JA_nuvmarks "NUV しおりの作成")
set(NUV_DESCRIPTION_EN_nuvmarks "NUV bookmark builder")
set(NUV_DESCRIPTION_JA_nuvlink "NUV スタートアップへの登録")
set(NUV_DESCRIPTION_EN_nuvlink "NUV startup shortcut installer")
set(NUV_DESCRIPTION_JA_nuvcheck "NUV 設定ファイルの点検")
set(NUV_DESCRIPTION_EN_nuvcheck "NUV configuration source checker")
# The icons are drawn at build time from windows/icons/tool.svg by
# rsvg-convert and icotool (scripts/install installs both).
set(icon_script ${CMAKE_CURRENT_LIST_DIR}/make_icons.sh)
set(icon_drawing ${CMAKE_CURRENT_LIST_DIR}/icons/tool.svg)
foreach(tool nuvprep nuvmarks nuvlink nuvcheck)
  set(NUV_TOOL_NAME ${tool})
  set(NUV_DESCRIPTION_JA ${NUV_DESCRIPTION_JA_${tool}})
  set(NUV_DESCRIPTION_EN ${NUV_DESCRIPTION_EN_${tool}})
  set(NUV_ICON ${CMAKE_BINARY_DIR}/generated/${tool}.ico)
  add_custom_command(OUTPUT ${NUV_ICON}
    COMMAND bash ${icon_script} ${tool} ${NUV_ICON}
    DEPENDS ${icon_script} ${icon_drawing}
    VERBATIM)
  set(rc ${CMAKE_BINARY_DIR}/generated/${tool}.rc)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/tool.rc.in ${rc} @ONLY)
  # The resource compiler reports no dependency on the files it embeds.
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${NUV_MANIFEST} ${NUV_ICON})
  target_sources(${tool} PRIVATE ${rc} ${NUV_ICON})
  if(MSVC)
    # The manifest is in the resource; the linker's default one would clash.
    target_link_options(${tool} PRIVATE /MANIFEST:NO)
  endif()
endforeach()
