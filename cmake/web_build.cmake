# Names a build of the site by its files: the first 16 hex digits of a SHA-256 over the
# hashes of FILES (in SITE, separated by commas) and of the page and service worker as written
# (PAGE, WORKER); then writes SITE/index.html and SITE/sw.js with that name in them, and in
# sw.js the list of the site's files with the SHA-256 of each, the page's as "./". The same
# files give the same name, and a changed byte anywhere gives another. The page carries the
# game's version, POMALUNE_VERSION, which is part of the name too. Last, each file of
# COMPRESS gets a gzip copy beside it, FILE.gz, for a server to send to the browsers that
# accept it.
#   cmake -DSITE=dir -DPAGE=index.html -DWORKER=sw.js -DFILES=a,b -DCOMPRESS=a,index.html \
#     -DPOMALUNE_VERSION=1.2.3 -P web_build.cmake
string(REPLACE "," ";" files "${FILES}")
set(hashes "")
set(listed "")
foreach(file IN LISTS files)
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND hashes "${file} ${hash}\n")
  string(APPEND listed ",\"${file}\":\"${hash}\"")
endforeach()
foreach(file ${PAGE} ${WORKER})
  file(SHA256 ${file} hash)
  string(APPEND hashes "${hash}\n")
endforeach()
string(APPEND hashes "${POMALUNE_VERSION}\n")
string(SHA256 POMALUNE_BUILD "${hashes}")
string(SUBSTRING ${POMALUNE_BUILD} 0 16 POMALUNE_BUILD)
configure_file(${PAGE} ${SITE}/index.html @ONLY)
# A JSON object in a JavaScript string of single quotes: the names and hashes hold neither
# quotes nor backslashes.
file(SHA256 ${SITE}/index.html hash)
set(POMALUNE_FILES "{\"./\":\"${hash}\"${listed}}")
configure_file(${WORKER} ${SITE}/sw.js @ONLY)

string(REPLACE "," ";" compress "${COMPRESS}")
# -n leaves the name and the time out of each copy, so that the same file gives the same copy.
execute_process(COMMAND gzip -9 -n -k -f ${compress} WORKING_DIRECTORY ${SITE}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip ${compress} in ${SITE}: ${status}")
endif()
