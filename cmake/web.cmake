# The game as a web page. The site is a plain folder, build/web/site/: index.html with the
# game's script and its WebAssembly beside it, the web app's manifest and icons, and the
# service worker that keeps them for playing offline; nothing else fetched at run time.

# emscripten's linker runs Debian's acorn, which node finds only through NODE_PATH.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")

# Link options of every program that runs in a page: it grows its memory as it needs, and it
# reads no files, so it carries no file system. The page knows the script it loaded for the
# game by the loader's Module.run, which newer emscriptens (3.1.69, Debian 13's) export only
# when asked.
set(POMALUNE_PAGE_LINK_OPTIONS
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sFILESYSTEM=0 -sEXIT_RUNTIME=0
  -sINITIAL_MEMORY=33554432 -sEXPORTED_RUNTIME_METHODS=run)

# The web app's icons, made once from the desktop's largest icon (web/make_icons.js).
find_program(POMALUNE_NODE NAMES nodejs node REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(POMALUNE_WEB_ICONS_DIR ${PROJECT_BINARY_DIR}/web-icons)
set(POMALUNE_WEB_ICONS icon-192.png icon-512.png icon-maskable.png)
list(TRANSFORM POMALUNE_WEB_ICONS PREPEND ${POMALUNE_WEB_ICONS_DIR}/ OUTPUT_VARIABLE web_icons)
set(web_icon_source ${PROJECT_SOURCE_DIR}/data/icons/hicolor/256x256/apps/pomalune.png)
add_custom_command(OUTPUT ${web_icons}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${POMALUNE_WEB_ICONS_DIR}
  COMMAND ${POMALUNE_NODE} ${PROJECT_SOURCE_DIR}/web/make_icons.js ${web_icon_source}
    ${POMALUNE_WEB_ICONS_DIR}
  DEPENDS ${PROJECT_SOURCE_DIR}/web/make_icons.js ${PROJECT_SOURCE_DIR}/web/png.js ${web_icon_source}
  VERBATIM)
add_custom_target(pomalune_web_icons DEPENDS ${web_icons})

# The game's own values for the page's style and scripts (tools/page_css), put before
# web/page.css; the device's title picture, which the page shows until the first frame.
add_executable(pomalune_page_css ${PROJECT_SOURCE_DIR}/tools/page_css/main.cpp)
target_link_libraries(pomalune_page_css PRIVATE pomalune_game pomalune_warnings)
target_link_options(pomalune_page_css PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)
set(POMALUNE_PAGE_CSS ${PROJECT_BINARY_DIR}/page.css)
add_custom_command(OUTPUT ${POMALUNE_PAGE_CSS}
  COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:pomalune_page_css>
    > ${POMALUNE_PAGE_CSS}.values
  COMMAND ${CMAKE_COMMAND} -E cat ${POMALUNE_PAGE_CSS}.values ${PROJECT_SOURCE_DIR}/web/page.css
    > ${POMALUNE_PAGE_CSS}
  DEPENDS pomalune_page_css ${PROJECT_SOURCE_DIR}/web/page.css
  VERBATIM)
add_custom_target(pomalune_page_style DEPENDS ${POMALUNE_PAGE_CSS})
set(POMALUNE_POSTER ${PROJECT_SOURCE_DIR}/docs/title.png)

# Makes `target` the script of a site in `dir`: DIR/index.html loads DIR/pomalune.js, which
# loads DIR/pomalune.wasm, and DIR/controls.js, the touch controls; the tab shows DIR/icon.png,
# the desktop's icon; DIR/sw.js keeps every file of the site in a cache named after the build,
# a hash of all of them (cmake/web_build.cmake), which the page and the service worker are made
# with; the service worker is also given each file's hash, and keeps only what matches it.
# Beside each file that compresses lies its gzip copy, FILE.gz.
function(pomalune_web_site target dir)
  target_link_options(${target} PRIVATE ${POMALUNE_PAGE_LINK_OPTIONS})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME pomalune RUNTIME_OUTPUT_DIRECTORY ${dir})
  # The linker marks its output executable; a site's files are data for any web host.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND chmod 644 ${dir}/pomalune.js ${dir}/pomalune.wasm
    VERBATIM)
  set(web ${PROJECT_SOURCE_DIR}/web)
  set(icon ${PROJECT_SOURCE_DIR}/data/icons/hicolor/64x64/apps/pomalune.png)
  set(copies ${dir}/controls.js ${dir}/page.js ${dir}/page.css ${dir}/poster.png
    ${dir}/manifest.webmanifest ${dir}/icon.png)
  foreach(name ${POMALUNE_WEB_ICONS})
    list(APPEND copies ${dir}/${name})
  endforeach()
  add_custom_command(OUTPUT ${copies}
    COMMAND ${CMAKE_COMMAND} -E copy ${web}/controls.js ${dir}/controls.js
    COMMAND ${CMAKE_COMMAND} -E copy ${web}/page.js ${dir}/page.js
    COMMAND ${CMAKE_COMMAND} -E copy ${POMALUNE_PAGE_CSS} ${dir}/page.css
    COMMAND ${CMAKE_COMMAND} -E copy ${POMALUNE_POSTER} ${dir}/poster.png
    COMMAND ${CMAKE_COMMAND} -E copy ${web}/manifest.webmanifest ${dir}/manifest.webmanifest
    COMMAND ${CMAKE_COMMAND} -E copy ${icon} ${dir}/icon.png
    COMMAND ${CMAKE_COMMAND} -E copy ${web_icons} ${dir}
    DEPENDS ${web}/controls.js ${web}/page.js ${POMALUNE_PAGE_CSS} ${POMALUNE_POSTER}
      ${web}/manifest.webmanifest ${icon} ${web_icons}
    VERBATIM)
  # The site's files besides the page and the service worker: the one list of them.
  set(files pomalune.js pomalune.wasm controls.js page.js page.css poster.png manifest.webmanifest
    icon.png ${POMALUNE_WEB_ICONS})
  # Those that compress, all but the pictures, get a gzip copy.
  set(compress index.html sw.js ${files})
  list(FILTER compress EXCLUDE REGEX "\\.png$")
  list(TRANSFORM compress REPLACE "^(.+)$" "${dir}/\\1.gz" OUTPUT_VARIABLE compressed)
  list(JOIN files "," files)
  list(JOIN compress "," compress)
  add_custom_command(OUTPUT ${dir}/index.html ${dir}/sw.js ${compressed}
    COMMAND ${CMAKE_COMMAND} -DSITE=${dir} -DPAGE=${web}/index.html -DWORKER=${web}/sw.js
      -DFILES=${files} -DCOMPRESS=${compress} -DPOMALUNE_VERSION=${PROJECT_VERSION}
      -P ${PROJECT_SOURCE_DIR}/cmake/web_build.cmake
    DEPENDS ${target} ${copies} ${web}/index.html ${web}/sw.js
      ${PROJECT_SOURCE_DIR}/cmake/web_build.cmake
    VERBATIM)
  add_custom_target(${target}_page ALL DEPENDS ${dir}/index.html ${dir}/sw.js)
  add_dependencies(${target}_page pomalune_web_icons pomalune_page_style)
endfunction()

set(POMALUNE_SITE_DIR ${PROJECT_BINARY_DIR}/site)
pomalune_web_site(pomalune ${POMALUNE_SITE_DIR})
