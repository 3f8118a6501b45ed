# The last step of the page's build, over what the build put in FOLDER:
#  - each program's own page, slots-a.html ... (play.html naming that program, its manifest,
#    theme colour and touch icon), so that each installed program has an address of its own;
#  - files.json, every file of the folder with its size in bytes and the build's id (a hash
#    of every file): {"build": "<id>", "files": {"index.html": 1234, ...}}, itself included;
#  - the service worker, sw.js from TEMPLATE, with the build's id and the SHA-256 digest of
#    each of those files: it keeps exactly them, and any change of the build changes it.
#   cmake -DTEMPLATE=sw.js.in -DFOLDER=web -P stamp_worker.cmake
foreach(needed TEMPLATE FOLDER)
  if(NOT DEFINED ${needed})
    message(FATAL_ERROR "stamp_worker: ${needed} is not given")
  endif()
endforeach()
get_filename_component(FOLDER ${FOLDER} ABSOLUTE)

# --- each program's page ----------------------------------------------------------------
file(READ ${FOLDER}/play.html play)
string(FIND "${play}" "</head>" head_end)
if(head_end EQUAL -1)
  message(FATAL_ERROR "stamp_worker: ${FOLDER}/play.html has no </head>")
endif()
foreach(program slots-a slots-b slots-c)
  file(READ ${FOLDER}/${program}.webmanifest manifest)
  string(JSON theme ERROR_VARIABLE problem GET "${manifest}" theme_color)
  if(problem)
    message(FATAL_ERROR "stamp_worker: ${program}.webmanifest: ${problem}")
  endif()
  # The page names its program's manifest, theme colour and touch icon in its head; its
  # scripts read the program from the page's name.
  set(own "<link rel=\"manifest\" href=\"${program}.webmanifest\">
<meta name=\"theme-color\" content=\"${theme}\">
<link rel=\"apple-touch-icon\" href=\"${program}-180.png\">
")
  string(SUBSTRING "${play}" 0 ${head_end} before)
  string(SUBSTRING "${play}" ${head_end} -1 after)
  file(WRITE ${FOLDER}/${program}.html "${before}${own}${after}")
endforeach()

# --- the build's files, their sizes and digests -----------------------------------------
file(GLOB files LIST_DIRECTORIES false RELATIVE ${FOLDER} ${FOLDER}/*)
list(REMOVE_ITEM files sw.js files.json)
list(SORT files)
set(hashes "")
set(sizes "")
foreach(name ${files})
  if(NOT name MATCHES "^[A-Za-z0-9_.-]+$")
    message(FATAL_ERROR "stamp_worker: ${FOLDER}/${name}: a name the page cannot be served under")
  endif()
  file(SHA256 ${FOLDER}/${name} hash)
  file(SIZE ${FOLDER}/${name} size)
  string(APPEND hashes "${name} ${hash}\n")
  string(APPEND sizes "    \"${name}\": ${size},\n")
  set(digest_${name} ${hash})
endforeach()
# The worker's own code is part of the build: a new one never shares an older one's cache.
file(SHA256 ${TEMPLATE} template_hash)
string(SHA256 id "${hashes}sw.js.in ${template_hash}\n")
string(SUBSTRING ${id} 0 16 SLOTS_BUILD_ID)

# files.json names itself with its own size: the size written changes the size only when
# its count of digits does, so a few rounds settle it.
set(own_size 0)
foreach(round RANGE 4)
  set(text "{\n  \"build\": \"${SLOTS_BUILD_ID}\",\n  \"files\": {\n${sizes}    \"files.json\": ${own_size}\n  }\n}\n")
  string(LENGTH "${text}" length)
  if(length EQUAL own_size)
    break()
  endif()
  set(own_size ${length})
endforeach()
if(NOT length EQUAL own_size)
  message(FATAL_ERROR "stamp_worker: the size of files.json did not settle")
endif()
file(WRITE ${FOLDER}/files.json "${text}")
file(SHA256 ${FOLDER}/files.json digest_files.json)
list(APPEND files files.json)
list(SORT files)

set(SLOTS_FILE_DIGESTS "")
foreach(name ${files})
  string(APPEND SLOTS_FILE_DIGESTS "  '${name}': '${digest_${name}}',\n")
endforeach()
configure_file(${TEMPLATE} ${FOLDER}/sw.js @ONLY)
