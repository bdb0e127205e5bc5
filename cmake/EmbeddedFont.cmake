# The built-in default font: a Korean subset of Noto Sans CJK KR made from the characters that
# the game's sources contain, so every text renders even where no Korean font is installed.
set(TRIVANE_FONT_COLLECTION /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
    CACHE FILEPATH "Font collection holding Noto Sans CJK KR")
file(GLOB_RECURSE EMBEDDED_FONT_TEXT_SOURCES CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/game/*.cpp ${CMAKE_SOURCE_DIR}/game/*.h
     ${CMAKE_SOURCE_DIR}/shared/*.cpp ${CMAKE_SOURCE_DIR}/shared/*.h)
# The browser's SDL_ttf is built without HarfBuzz, so its font needs no layout tables.
set(EMBEDDED_FONT_OPTIONS)
if(EMSCRIPTEN)
  set(EMBEDDED_FONT_OPTIONS --without-layout)
endif()
set(EMBEDDED_FONT_SOURCE ${CMAKE_BINARY_DIR}/generated/default_font_data.cpp)
add_custom_command(
  OUTPUT ${EMBEDDED_FONT_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/scripts/make_default_font.py
          --collection ${TRIVANE_FONT_COLLECTION} --output ${EMBEDDED_FONT_SOURCE} ${EMBEDDED_FONT_OPTIONS}
          ${EMBEDDED_FONT_TEXT_SOURCES}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/make_default_font.py ${EMBEDDED_FONT_TEXT_SOURCES}
  COMMENT "Making the built-in Korean font subset"
  VERBATIM)
