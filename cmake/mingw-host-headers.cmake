# Header-only libraries for the Windows build, from the host's Debian
# packages: Boost (Multiprecision), CLI11 and nlohmann-json. Their headers
# are reached through a folder of links of our own, because putting the
# host's /usr/include on the path would put glibc's headers in front of
# mingw-w64's. The folder is a system include folder, so their headers'
# warnings stay theirs.
set(VARNEX_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${VARNEX_HOST_HEADERS})
foreach(name boost CLI nlohmann)
  if(NOT EXISTS /usr/include/${name})
    message(FATAL_ERROR "/usr/include/${name} is missing: install the packages of scripts/packages-run.txt")
  endif()
  file(CREATE_LINK /usr/include/${name} ${VARNEX_HOST_HEADERS}/${name} SYMBOLIC)
endforeach()

# FindBoost takes the folder as it is; the others find the small package
# files beside this one.
set(Boost_NO_BOOST_CMAKE ON)
set(Boost_INCLUDE_DIR ${VARNEX_HOST_HEADERS} CACHE PATH "Boost headers for the Windows build")
set(CLI11_DIR ${CMAKE_CURRENT_LIST_DIR}/mingw-host-headers CACHE PATH "")
set(nlohmann_json_DIR ${CMAKE_CURRENT_LIST_DIR}/mingw-host-headers CACHE PATH "")
