/*
 * Converts a title and a message from UTF-8 to UTF-16, then blocks the calling thread on a modal
 * error box.
 */
#include "platform/windows/program/problem_box.h"

#include <windows.h>

#include <string>

namespace slots {

namespace {

// UTF-16 of UTF-8 text, as the wide-character calls take it.
std::wstring Wide(std::string_view text) {
  if (text.empty()) return {};
  // Only measures: with the length passed in, no terminator is counted, so the two bytes of "é"
  // give 1.
  const int size =
      ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (size <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

}  // namespace

// The box has no owner, so MB_TASKMODAL is what disables the thread's top-level windows meanwhile.
void ShowProblemBox(std::string_view name, std::string_view problem) {
  ::MessageBoxW(nullptr, Wide(problem).c_str(), Wide(name).c_str(),
                MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TASKMODAL);
}

}  // namespace slots
