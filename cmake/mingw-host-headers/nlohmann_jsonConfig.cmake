# nlohmann-json for the Windows build: the host's headers (see ../mingw-host-headers.cmake).
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
                        INTERFACE_INCLUDE_DIRECTORIES ${VARNEX_HOST_HEADERS})
endif()
