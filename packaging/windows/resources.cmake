# varnex_windows_resources(TARGET DESCRIPTION FILE_NAME GUI|CONSOLE): gives a
# Windows program its icon, its version block and its manifest
# (varnex.manifest for the window program, varnex-cli.manifest for a console
# one) as resources compiled by windres.
function(varnex_windows_resources target description file kind)
  set(VARNEX_RC_TARGET ${target})
  set(VARNEX_RC_FILE ${file})
  set(VARNEX_RC_DESCRIPTION ${description})
  set(VARNEX_RC_VERSION "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
  set(VARNEX_ICO ${PROJECT_SOURCE_DIR}/packaging/varnex.ico)
  if(kind STREQUAL GUI)
    set(manifest ${PROJECT_SOURCE_DIR}/packaging/windows/varnex.manifest)
  else()
    set(manifest ${PROJECT_SOURCE_DIR}/packaging/windows/varnex-cli.manifest)
  endif()
  # 1 24: the process's manifest (CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST).
  set(VARNEX_RC_MANIFEST "1 24 \"${manifest}\"")
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/varnex.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${VARNEX_ICO} ${manifest})
endfunction()
