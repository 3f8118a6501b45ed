# Writes the page's service worker (sw.js) from TEMPLATE into FOLDER with the build's id: a
# hash of every other file of the page, so that any change of the build changes sw.js.
#   cmake -DTEMPLATE=sw.js.in -DFOLDER=web -P stamp_worker.cmake
file(GLOB files LIST_DIRECTORIES false RELATIVE ${FOLDER} ${FOLDER}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(hashes "")
foreach(name ${files})
  file(SHA256 ${FOLDER}/${name} hash)
  string(APPEND hashes "${name} ${hash}\n")
endforeach()
string(SHA256 id "${hashes}")
string(SUBSTRING ${id} 0 16 SLOTS_BUILD_ID)
configure_file(${TEMPLATE} ${FOLDER}/sw.js @ONLY)
