// Preloaded into a program (LD_PRELOAD) to hide the speech service's client library, as on
// a system without it: dlopen of libspeechd.so.2 fails; every other dlopen goes through.

#include <dlfcn.h>

#include <cstring>

extern "C" void* dlopen(const char* file, int mode) {
  using Open = void* (*)(const char*, int);
  static const Open real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "dlopen"));
  if (file != nullptr && std::strstr(file, "libspeechd") != nullptr) return nullptr;
  return real(file, mode);
}
