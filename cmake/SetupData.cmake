# The board's setup-data section, written by the setup-data tool from the board's source.
#   lumo_setup_data(output [CORRUPT])   CORRUPT: a section whose offsets run past its end
set(LUMO_SETUP_DATA_SOURCE ${CMAKE_SOURCE_DIR}/board/setupdata/setup-data.json)
set(LUMO_SETUP_DATA_TOOL ${CMAKE_SOURCE_DIR}/tools/setupdata/mksetupdata.py)

function(lumo_setup_data output)
  cmake_parse_arguments(ARG "CORRUPT" "" "" ${ARGN})
  set(variant "")
  if(ARG_CORRUPT)
    set(variant --corrupt)
  endif()
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${Python3_EXECUTABLE} ${LUMO_SETUP_DATA_TOOL} ${variant} --out ${output}
            ${LUMO_SETUP_DATA_SOURCE}
    DEPENDS ${LUMO_SETUP_DATA_TOOL} ${LUMO_SETUP_DATA_SOURCE}
    COMMENT "Setup data ${output}")
endfunction()
