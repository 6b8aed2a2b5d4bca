# SPDX-License-Identifier: GPL-3.0-or-later
# Links every file of assets/ into the program, so the game needs no picture or sound file
# beside it. media/assets.cpp finds them by name.
include(${CMAKE_CURRENT_LIST_DIR}/embed_files.cmake)
file(GLOB CALVORIN_ASSET_FILES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/assets/*.bmp ${CMAKE_SOURCE_DIR}/assets/*.wav)
list(SORT CALVORIN_ASSET_FILES)
# Each language's lettering (cmake/translations.cmake), made at build time.
list(APPEND CALVORIN_ASSET_FILES ${CALVORIN_LETTERING})
set(CALVORIN_ASSET_OBJECT_SOURCE ${CMAKE_BINARY_DIR}/calvorin_assets.S)
calvorin_embed_files(${CALVORIN_ASSET_OBJECT_SOURCE} calvorin_asset_table ${CALVORIN_ASSET_FILES})
