# Flags and helpers shared by every target of both builds.

set(LUMO_GENERATED ${CMAKE_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${LUMO_GENERATED})

add_custom_command(
  OUTPUT ${LUMO_GENERATED}/BuildSettings.h
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/settings/gen_settings.py
          ${CMAKE_SOURCE_DIR}/src/driver/settings.ini ${LUMO_GENERATED}/BuildSettings.h
  DEPENDS ${CMAKE_SOURCE_DIR}/src/driver/settings.ini ${CMAKE_SOURCE_DIR}/tools/settings/gen_settings.py
  COMMENT "Build settings")
add_custom_target(lumo_build_settings DEPENDS ${LUMO_GENERATED}/BuildSettings.h)

# Every target gets these: the source root for includes, warnings as errors.
add_library(lumo_options INTERFACE)
target_include_directories(lumo_options INTERFACE ${CMAKE_SOURCE_DIR}/src ${LUMO_GENERATED})
target_compile_options(lumo_options INTERFACE
  -Wall -Wextra -Werror -Wno-unused-parameter
  $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti>)
add_dependencies(lumo_options lumo_build_settings)

if(LUMO_FIRMWARE)
  # Firmware is built for size: the platform's default release flags would say -O3.
  foreach(lang C CXX)
    set(CMAKE_${lang}_FLAGS_RELEASE "-Os -DNDEBUG" CACHE STRING "" FORCE)
  endforeach()
  set(LIBCXX_HEADERS /usr/lib/llvm-19/include/c++/v1)
  # Our __config_site comes first, then the C++ headers, then our small C library.
  target_compile_options(lumo_options INTERFACE
    "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-isystem ${CMAKE_SOURCE_DIR}/src/platform/libcxx>"
    "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-isystem ${LIBCXX_HEADERS}>"
    "$<$<COMPILE_LANGUAGE:C,CXX>:SHELL:-isystem ${CMAKE_SOURCE_DIR}/src/platform/libc/include>")
else()
  if(LUMO_SANITIZE)
    target_compile_options(lumo_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(lumo_options INTERFACE -fsanitize=address,undefined)
  endif()
endif()

# A module library of the product: one per source folder.
function(lumo_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC lumo_options ${ARG_DEPENDS})
endfunction()

# A firmware image: PE32+ for UEFI, linked by lld-link.
#   lumo_efi_image(name SUBSYSTEM efi_boot_service_driver|efi_application SOURCES ... LIBRARIES ... RESOURCES ...)
function(lumo_efi_image name)
  cmake_parse_arguments(ARG "" "SUBSYSTEM" "SOURCES;LIBRARIES;RESOURCES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE lumo_options platform_runtime ${ARG_LIBRARIES})
  set(resource_inputs "")
  foreach(res ${ARG_RESOURCES})
    list(APPEND resource_inputs ${res})
  endforeach()
  string(JOIN " " resource_list ${resource_inputs})
  set_target_properties(${name} PROPERTIES SUFFIX ".efi" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  set_target_properties(${name} PROPERTIES LINK_FLAGS
    "-lldmingw /subsystem:${ARG_SUBSYSTEM} /entry:EfiMain /nodefaultlib /opt:ref /opt:icf /debug:none ${resource_list}")
  if(ARG_RESOURCES)
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${ARG_RESOURCES})
  endif()
endfunction()

include(${CMAKE_SOURCE_DIR}/cmake/SetupData.cmake)
