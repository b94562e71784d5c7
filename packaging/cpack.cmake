# Packages, made by `cmake --build BUILD --target package` (CPack): on Linux a
# .deb with the window program, the command line, the desktop entry and the
# icon, and beside it the .zip of the Windows build; in the Windows build the
# .zip with the two programs and a read-me.
set(CPACK_PACKAGE_NAME varnex)
set(CPACK_PACKAGE_VENDOR Varnex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "chemical equation balancer with a window and a command line")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Varnex balances chemical equations such as KMnO4+HCl=KCl+MnCl2+Cl2+H2O.\n"
       "varnex is a small dialog window in Simplified Chinese; varnex-cli balances\n"
       "equations given as arguments or one per line on standard input, with\n"
       "messages in Chinese or English and optional JSON output.")
set(CPACK_PACKAGE_CONTACT "Varnex developers <developers@varnex.invalid>")
set(CPACK_STRIP_FILES ON)
set(VARNEX_ZIP_NAME varnex-${PROJECT_VERSION}-win64)
set(VARNEX_ZIP ${VARNEX_ZIP_NAME}.zip)

if(WIN32)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME ${VARNEX_ZIP_NAME})
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION science)
  # The libraries the programs link, as dpkg-shlibdeps finds them (GTK 3, the
  # C and C++ runtimes).
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The window's texts are Chinese: a font with Chinese glyphs.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk")
  configure_file(${CMAKE_CURRENT_LIST_DIR}/windows-zip.cmake.in
                 ${PROJECT_BINARY_DIR}/packaging/windows-zip.cmake @ONLY)
  set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_BINARY_DIR}/packaging/windows-zip.cmake)
endif()
include(CPack)
