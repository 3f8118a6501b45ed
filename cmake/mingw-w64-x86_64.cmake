# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 compilers in their posix
# threads model (std::thread and std::mutex on winpthreads). The libraries built for them
# (SDL2, libpng, GoogleTest: scripts/build-windows-deps) are found in SLOTS_WINDOWS_DEPS;
# zlib comes with Debian's libz-mingw-w64-dev.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SLOTS_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SLOTS_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SLOTS_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${SLOTS_MINGW}-windres)
set(CMAKE_AR ${SLOTS_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${SLOTS_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")

# The libraries' folder: given on the command line, or through the environment for the
# libraries' own builds.
if(NOT SLOTS_WINDOWS_DEPS AND DEFINED ENV{SLOTS_WINDOWS_DEPS})
  set(SLOTS_WINDOWS_DEPS $ENV{SLOTS_WINDOWS_DEPS})
endif()
set(SLOTS_WINDOWS_DEPS "${SLOTS_WINDOWS_DEPS}" CACHE PATH "the Windows libraries' install folder")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SLOTS_WINDOWS_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/${SLOTS_MINGW})
if(SLOTS_WINDOWS_DEPS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${SLOTS_WINDOWS_DEPS})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
