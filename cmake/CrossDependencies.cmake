# In a cross build the host's header-only libraries and GoogleTest sources stand in for
# packages the target system does not have.
if(NOT TARGET nlohmann_json::nlohmann_json)
  # Only nlohmann's own folder may be seen, never the host's C library headers beside it.
  set(host_headers "${CMAKE_BINARY_DIR}/host-headers")
  file(MAKE_DIRECTORY "${host_headers}")
  if(NOT EXISTS "${host_headers}/nlohmann")
    file(CREATE_LINK /usr/include/nlohmann "${host_headers}/nlohmann" SYMBOLIC)
  endif()
  add_library(nlohmann_json INTERFACE)
  target_include_directories(nlohmann_json SYSTEM INTERFACE "${host_headers}")
  add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)
endif()
if(PENNYVALE_TESTS AND NOT TARGET GTest::gtest)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
endif()
