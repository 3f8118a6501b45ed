#include "platform/sdl/alsa_messages.h"

#include <dlfcn.h>

namespace slots {
namespace {

// The library's error handler and the call that sets it, as its header declares them; a
// null handler brings back the library's own, which prints.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

void IgnoreAlsaMessage(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                       const char* /*format*/, ...) {}

}  // namespace

void QuietAlsaMessages(bool quiet) {
  // Opened once and kept for the program's life: the setting lives in the library, which
  // must not be unloaded and loaded again without it.
  static void* const library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return;
  const auto set =
      reinterpret_cast<SetAlsaErrorHandler>(dlsym(library, "snd_lib_error_set_handler"));
  if (set == nullptr) return;
  set(quiet ? &IgnoreAlsaMessage : nullptr);
}

}  // namespace slots
