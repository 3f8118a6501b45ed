# The Windows build (cmake/mingw-w64-x86_64.cmake): everything linked statically but SDL2,
# which stays a DLL beside the programs; the programs are GUI programs with their icon and
# version; what runs at build time (the cabinet picture, the icons) and the tests run under
# Wine, in a Wine prefix of the build's own.

# The C++ runtime, winpthreads, libpng and zlib inside each program: nothing to ship but
# SDL2.dll, and the generators and tests run under Wine without a DLL to look for.
add_link_options(-static)
set(ZLIB_USE_STATIC_LIBS ON)

# Wine runs the build's Windows programs: scripts/wine-run, with the build's own prefix.
set(SLOTS_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/wine-run --prefix
                                  ${SLOTS_WINE_PREFIX})

find_package(SDL2 REQUIRED CONFIG)
enable_language(RC)
find_program(SLOTS_ICOTOOL icotool REQUIRED)

# Makes slots-EDITION a Windows player's program: a GUI program (no console window) whose
# entry is SDL2main's (its arguments in UTF-8), linked before SDL2; its icon drawn by the
# build (all sizes in one .ico) and its version in the .exe; SDL2.dll copied beside it.
function(slots_windows_program edition)
  set(target slots-${edition})
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  # Its standard streams in the console of the prompt it was started from, if any.
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/platform/windows/program/console.cpp)
  # No symbols to ship.
  target_link_options(${target} PRIVATE -s)
  target_link_libraries(${target} PRIVATE SDL2::SDL2main SDL2::SDL2)

  set(folder ${CMAKE_BINARY_DIR}/windows)
  set(ico ${folder}/slots-${edition}.ico)
  set(pngs)
  foreach(size 16 32 48 64 128)
    list(APPEND pngs ${SLOTS_ICON_FOLDER}/hicolor/${size}x${size}/apps/slots-${edition}.png)
  endforeach()
  # The largest size as PNG inside the .ico, as Windows keeps its 256-pixel icons.
  set(large ${SLOTS_ICON_FOLDER}/hicolor/256x256/apps/slots-${edition}.png)
  add_custom_command(OUTPUT ${ico}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
                     COMMAND ${SLOTS_ICOTOOL} --create --output=${ico} ${pngs} --raw=${large}
                     DEPENDS ${pngs} ${large}
                     COMMENT "Packing the icon of slots-${edition}")
  add_custom_target(${target}_icon DEPENDS ${ico})
  add_dependencies(${target}_icon program_icon_files)

  string(TOUPPER ${edition} SLOTS_EDITION_LETTER)
  set(SLOTS_PROGRAM_NAME slots-${edition})
  set(SLOTS_PROGRAM_ICON ${ico})
  set(SLOTS_PROGRAM_DESCRIPTION "Slots ${SLOTS_EDITION_LETTER}: ${ARGN}")
  set(SLOTS_PROGRAM_MANIFEST ${CMAKE_SOURCE_DIR}/assets/windows/program.manifest)
  set(rc ${folder}/slots-${edition}.rc)
  configure_file(${CMAKE_SOURCE_DIR}/assets/windows/program.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${ico};${SLOTS_PROGRAM_MANIFEST}")
  add_dependencies(${target} ${target}_icon)

  # SDL2.dll beside the program, where Windows looks first.
  add_custom_command(TARGET ${target} POST_BUILD
                     COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:SDL2::SDL2>
                             $<TARGET_FILE_DIR:${target}>)
endfunction()

# A problem that ends a program is also shown in a box (the program has no console).
function(slots_windows_problem_box target)
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/platform/windows/program/problem_box.cpp)
endfunction()

# --- make windows-zip: the players' download, slots-VERSION-windows-x64.zip, one folder of
# the same name inside: the three programs, SDL2.dll, slots-c's SETCGA, a README for Windows
# players and the licences of everything in it.
function(slots_windows_zip)
  set(name slots-${PROJECT_VERSION}-windows-x64)
  set(zip ${CMAKE_BINARY_DIR}/${name}.zip)
  set(stage ${CMAKE_BINARY_DIR}/zip/${name})
  set(readme ${CMAKE_BINARY_DIR}/windows/README.txt)
  configure_file(${CMAKE_SOURCE_DIR}/assets/windows/README.txt ${readme} @ONLY
                 NEWLINE_STYLE CRLF)
  set(licences ${SLOTS_WINDOWS_DEPS}/share/licences)
  set(mingw_licence /usr/share/doc/mingw-w64-x86-64-dev/copyright)
  find_program(SLOTS_ZIP zip REQUIRED)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/zip)
  add_custom_command(
    OUTPUT ${zip}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage} ${zip}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/licences
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:slots-a> $<TARGET_FILE:slots-b>
            $<TARGET_FILE:slots-c> $<TARGET_FILE:SDL2::SDL2> ${SLOTS_CABINET_PICTURE} ${readme}
            ${stage}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/LICENSE ${stage}/LICENSE.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/assets/fonts/LICENSE
            ${stage}/licences/fonts.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${licences}/SDL2.txt ${licences}/libpng.txt
            ${licences}/zlib.txt ${stage}/licences
    COMMAND ${CMAKE_COMMAND} -E copy ${mingw_licence} ${stage}/licences/mingw-w64.txt
    COMMAND ${SLOTS_ZIP} -q -X -9 -r ${zip} ${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/zip
    DEPENDS slots-a slots-b slots-c cabinet_picture_file ${readme} ${CMAKE_SOURCE_DIR}/LICENSE
            ${CMAKE_SOURCE_DIR}/assets/fonts/LICENSE ${licences}/SDL2.txt
    COMMENT "Packing ${name}.zip")
  add_custom_target(windows_zip DEPENDS ${zip})
endfunction()
