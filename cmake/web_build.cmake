# Names a build of the site by its files: the first 16 hex digits of a SHA-256 over the
# hashes of FILES (in SITE, separated by commas) and of the page and service worker as written (PAGE, WORKER);
# then writes SITE/index.html and SITE/sw.js with that name in them. The same files give the
# same name, and a changed byte anywhere gives another. The page carries the game's version,
# POMALUNE_VERSION, which is part of the name too.
#   cmake -DSITE=dir -DPAGE=index.html -DWORKER=sw.js -DFILES=a,b -DPOMALUNE_VERSION=1.2.3 \
#     -P web_build.cmake
string(REPLACE "," ";" files "${FILES}")
set(hashes "")
foreach(file IN LISTS files)
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND hashes "${file} ${hash}\n")
endforeach()
foreach(file ${PAGE} ${WORKER})
  file(SHA256 ${file} hash)
  string(APPEND hashes "${hash}\n")
endforeach()
string(APPEND hashes "${POMALUNE_VERSION}\n")
string(SHA256 POMALUNE_BUILD "${hashes}")
string(SUBSTRING ${POMALUNE_BUILD} 0 16 POMALUNE_BUILD)
configure_file(${PAGE} ${SITE}/index.html @ONLY)
configure_file(${WORKER} ${SITE}/sw.js @ONLY)
