# Links every file of assets/ into the program with the assembler's .incbin, so the
# game needs no picture or sound file beside it. media/assets.cpp finds them by name.
file(GLOB CALVORIN_ASSET_FILES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/assets/*.bmp ${CMAKE_SOURCE_DIR}/assets/*.wav)
list(SORT CALVORIN_ASSET_FILES)

set(_asm "/* Generated from assets/ by cmake/embed_assets.cmake. */\n")
string(APPEND _asm "    .section .rodata\n")
set(_index 0)
set(_names "")
foreach(_file IN LISTS CALVORIN_ASSET_FILES)
  get_filename_component(_name ${_file} NAME)
  string(APPEND _asm "    .balign 16\ncalvorin_asset_${_index}:\n    .incbin \"${_file}\"\ncalvorin_asset_${_index}_end:\n")
  string(APPEND _names "    .quad calvorin_asset_${_index}, calvorin_asset_${_index}_end, calvorin_asset_name_${_index}\n")
  math(EXPR _index "${_index} + 1")
endforeach()
string(APPEND _asm "    .section .data.rel.ro,\"aw\"\n    .balign 8\n    .globl calvorin_asset_table\ncalvorin_asset_table:\n${_names}    .quad 0, 0, 0\n")
set(_index 0)
foreach(_file IN LISTS CALVORIN_ASSET_FILES)
  get_filename_component(_name ${_file} NAME)
  string(APPEND _asm "calvorin_asset_name_${_index}:\n    .asciz \"${_name}\"\n")
  math(EXPR _index "${_index} + 1")
endforeach()
string(APPEND _asm "    .section .note.GNU-stack,\"\",@progbits\n")

set(CALVORIN_ASSET_OBJECT_SOURCE ${CMAKE_BINARY_DIR}/calvorin_assets.S)
file(WRITE ${CALVORIN_ASSET_OBJECT_SOURCE}.new "${_asm}")
file(COPY_FILE ${CALVORIN_ASSET_OBJECT_SOURCE}.new ${CALVORIN_ASSET_OBJECT_SOURCE} ONLY_IF_DIFFERENT)
set_source_files_properties(${CALVORIN_ASSET_OBJECT_SOURCE} PROPERTIES OBJECT_DEPENDS "${CALVORIN_ASSET_FILES}")
