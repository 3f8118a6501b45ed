/*
 * Tells whether a renderer draws with the processor, first from SDL's own description of it and,
 * for an OpenGL renderer, from the name the GL implementation gives itself.
 */
#include "platform/sdl/video_driver.h"

#include <cstring>
#include <string_view>

namespace slots {

bool RendererIsSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  if ((info.flags & SDL_RENDERER_SOFTWARE) != 0) return true;
  // Only six characters are compared, so "opengles2" goes on to the name check as "opengl" does,
  // while "direct3d" ends here as not software.
  if (info.name == nullptr || std::strncmp(info.name, "opengl", 6) != 0) return false;
  // The renderer's context is the current one.
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (get_string == nullptr || SDL_GL_GetCurrentContext() == nullptr) return false;
  const auto* name = reinterpret_cast<const char*>(get_string(kGlRenderer));
  if (name == nullptr) return false;
  const std::string_view gl(name);
  return gl.find("llvmpipe") != std::string_view::npos ||
         gl.find("softpipe") != std::string_view::npos ||
         gl.find("Software Rasterizer") != std::string_view::npos;
}

}  // namespace slots
