# varnex_windows_resources(TARGET DESCRIPTION FILE_NAME GUI|CONSOLE): gives a
# Windows program its icon, its version block and its manifest
# (made from varnex.manifest.in for the window program, varnex-cli.manifest.in
# for a console one, with the project version) as resources compiled by windres.
function(varnex_windows_resources target description file kind)
  set(VARNEX_RC_TARGET ${target})
  set(VARNEX_RC_FILE ${file})
  set(VARNEX_RC_DESCRIPTION ${description})
  set(VARNEX_RC_VERSION "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
  set(VARNEX_ICO ${PROJECT_SOURCE_DIR}/packaging/varnex.ico)
  if(kind STREQUAL GUI)
    set(manifest_in ${PROJECT_SOURCE_DIR}/packaging/windows/varnex.manifest.in)
  else()
    set(manifest_in ${PROJECT_SOURCE_DIR}/packaging/windows/varnex-cli.manifest.in)
  endif()
  # The manifest's assembly version: the project version.
  set(VARNEX_MANIFEST_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
  set(manifest ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
  configure_file(${manifest_in} ${manifest} @ONLY)
  # 1 24: the process's manifest (CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST).
  set(VARNEX_RC_MANIFEST "1 24 \"${manifest}\"")
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/varnex.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${VARNEX_ICO} ${manifest})
endfunction()
