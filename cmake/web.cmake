# The game as a web page. The site is a plain folder, build/web/site/: index.html with the
# game's script and its WebAssembly beside it, nothing else fetched at run time.

# emscripten's linker runs Debian's acorn, which node finds only through NODE_PATH.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")

# Link options of every program that runs in a page: it grows its memory as it needs, and it
# reads no files, so it carries no file system.
set(POMALUNE_PAGE_LINK_OPTIONS
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sFILESYSTEM=0 -sEXIT_RUNTIME=0
  -sINITIAL_MEMORY=33554432)

# Makes `target` the script of a site in `dir`: DIR/index.html loads DIR/pomalune.js, which
# loads DIR/pomalune.wasm; the tab shows DIR/icon.png, the desktop's icon.
function(pomalune_web_site target dir)
  target_link_options(${target} PRIVATE ${POMALUNE_PAGE_LINK_OPTIONS})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME pomalune RUNTIME_OUTPUT_DIRECTORY ${dir})
  # The linker marks its output executable; a site's files are data for any web host.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND chmod 644 ${dir}/pomalune.js ${dir}/pomalune.wasm
    VERBATIM)
  set(page ${PROJECT_SOURCE_DIR}/web/index.html)
  set(icon ${PROJECT_SOURCE_DIR}/data/icons/hicolor/64x64/apps/pomalune.png)
  add_custom_command(OUTPUT ${dir}/index.html ${dir}/icon.png
    COMMAND ${CMAKE_COMMAND} -E copy ${page} ${dir}/index.html
    COMMAND ${CMAKE_COMMAND} -E copy ${icon} ${dir}/icon.png
    DEPENDS ${page} ${icon}
    VERBATIM)
  add_custom_target(${target}_page ALL DEPENDS ${dir}/index.html ${dir}/icon.png)
endfunction()

set(POMALUNE_SITE_DIR ${PROJECT_BINARY_DIR}/site)
pomalune_web_site(pomalune ${POMALUNE_SITE_DIR})
