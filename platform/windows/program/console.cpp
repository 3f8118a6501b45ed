// A Windows GUI program opens no console of its own. Started from a command prompt, it
// writes its help, its version and its problems to that prompt's console, as a console
// program would; started from Explorer, or with its output already going somewhere (a file,
// a pipe, Wine's terminal), it leaves its standard streams as they are.
//
// Linked into each program itself (not a library), so that this runs before main.

#include <windows.h>

#include <cstdio>

namespace slots {
namespace {

bool HasStream(DWORD which) {
  const HANDLE handle = ::GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

struct ParentConsole {
  ParentConsole() {
    const bool out = HasStream(STD_OUTPUT_HANDLE);
    const bool err = HasStream(STD_ERROR_HANDLE);
    if ((out && err) || !::AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (!out && std::freopen("CONOUT$", "w", stdout) != nullptr)
      std::setvbuf(stdout, nullptr, _IOLBF, 4096);
    if (!err && std::freopen("CONOUT$", "w", stderr) != nullptr)
      std::setvbuf(stderr, nullptr, _IONBF, 0);
  }
};

const ParentConsole parent_console;

}  // namespace
}  // namespace slots
