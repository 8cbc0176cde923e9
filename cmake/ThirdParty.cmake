# Libraries of the firmware that are built from Debian's source packages.
#
# The sources are not kept in the repository: the first build fetches each package into the
# build folder with tools/fetch-sources, and the libraries are compiled from there with the
# firmware's own flags (Debian's prebuilt archives are user-space code: red zone, host ABI).
# Their own warnings are not ours to fix and stay quiet; their public headers are system
# headers to our code, so our warnings-as-errors do not reach into them either.

set(LUMO_THIRD_PARTY_SOURCES ${CMAKE_BINARY_DIR}/third_party/src)
# The fetches share one private apt state; the tool locks it too, this keeps the log readable.
set_property(GLOBAL APPEND PROPERTY JOB_POOLS fetch_sources=1)

# What the third-party C code compiles against: our small C library and nothing of the host.
add_library(third_party_options INTERFACE)
target_compile_options(third_party_options INTERFACE -w
  "SHELL:-isystem ${CMAKE_SOURCE_DIR}/src/platform/libc/include")

# lumo_third_party_library(name PACKAGE debian-source-package
#                          SOURCES files... (relative to the unpacked package)
#                          PUBLIC_INCLUDES dirs... PRIVATE_INCLUDES dirs... (relative as well)
#                          CONFIG_INCLUDES dirs... (ours, absolute; found before the package's)
#                          DEFINITIONS defs... LIBRARIES libs...)
function(lumo_third_party_library name)
  cmake_parse_arguments(ARG "" "PACKAGE"
    "SOURCES;PUBLIC_INCLUDES;PRIVATE_INCLUDES;CONFIG_INCLUDES;DEFINITIONS;LIBRARIES" ${ARGN})
  set(root ${LUMO_THIRD_PARTY_SOURCES}/${ARG_PACKAGE})
  list(TRANSFORM ARG_SOURCES PREPEND ${root}/)
  list(TRANSFORM ARG_PUBLIC_INCLUDES PREPEND ${root}/)
  list(TRANSFORM ARG_PRIVATE_INCLUDES PREPEND ${root}/)

  # The unpacked sources are what the fetch makes, so the compiler waits for it.
  add_custom_command(
    OUTPUT ${root}/.fetched
    BYPRODUCTS ${ARG_SOURCES}
    COMMAND ${CMAKE_SOURCE_DIR}/tools/fetch-sources --dest ${LUMO_THIRD_PARTY_SOURCES} ${ARG_PACKAGE}
    JOB_POOL fetch_sources
    COMMENT "Fetching the ${ARG_PACKAGE} source package"
    VERBATIM)

  add_library(${name} STATIC ${root}/.fetched ${ARG_SOURCES})
  target_include_directories(${name} SYSTEM PUBLIC ${ARG_CONFIG_INCLUDES} ${ARG_PUBLIC_INCLUDES})
  target_include_directories(${name} PRIVATE ${ARG_PRIVATE_INCLUDES})
  target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
  target_link_libraries(${name} PRIVATE third_party_options PUBLIC ${ARG_LIBRARIES})
endfunction()
