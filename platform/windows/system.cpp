// The system layer on Windows. Every path goes through the wide-character calls, so a
// profile folder of any name (non-ASCII included) works; text for messages is UTF-8.
#include "platform/system.h"

// clang-format off
#include <windows.h>
#include <io.h>
#include <fcntl.h>
#include <knownfolders.h>
#include <shlobj.h>
// clang-format on

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cwchar>
#include <memory>
#include <system_error>
#include <vector>

namespace slots::system {

namespace fs = std::filesystem;

namespace {

// UTF-8 of a wide string.
std::string Utf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string text(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                        nullptr, nullptr);
  return text;
}

// The system's words for an error code, in UTF-8, without the line end it comes with.
std::string ErrorText(DWORD code) {
  wchar_t* words = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
  std::wstring text = length > 0 && words != nullptr ? std::wstring(words, length) : L"";
  if (words != nullptr) ::LocalFree(words);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L'.' ||
                           text.back() == L' ')) {
    text.pop_back();
  }
  if (text.empty()) return "system error " + std::to_string(code);
  return Utf8(text);
}

std::string LastErrorText() { return ErrorText(::GetLastError()); }

bool IsNotThere(DWORD code) { return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND; }

// A handle closed at the end of its scope.
struct HandleCloser {
  void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

Handle Adopt(HANDLE handle) { return Handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle); }

// One of the user's known folders (roaming application data, pictures), or none.
std::optional<fs::path> KnownFolder(const KNOWNFOLDERID& id) {
  wchar_t* folder = nullptr;
  std::optional<fs::path> found;
  if (SUCCEEDED(::SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &folder)) &&
      folder != nullptr && folder[0] != L'\0') {
    found = fs::path(folder);
  }
  ::CoTaskMemFree(folder);
  return found;
}

// An environment variable that names an absolute path, or none.
std::optional<fs::path> AbsoluteFromEnvironment(const wchar_t* name) {
  const wchar_t* value = ::_wgetenv(name);
  if (value == nullptr || value[0] == L'\0') return std::nullopt;
  fs::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

bool IsFolder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

// Writes all of `text` to `file`; "" when written, else the problem.
std::string WriteAll(HANDLE file, std::string_view text) {
  while (!text.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1 << 20));
    DWORD written = 0;
    if (!::WriteFile(file, text.data(), chunk, &written, nullptr)) return LastErrorText();
    if (written == 0) return "nothing written";
    text.remove_prefix(written);
  }
  return "";
}

}  // namespace

fs::path ProgramFolder() {
  std::vector<wchar_t> name(MAX_PATH);
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    // A name that filled the buffer may have been cut: again with a larger one.
    if (length < name.size()) return fs::path(std::wstring(name.data(), length)).parent_path();
    if (name.size() >= 32768) return {};
    name.resize(name.size() * 2);
  }
}

std::optional<fs::path> SettingsFolder() {
  if (std::optional<fs::path> roaming = KnownFolder(FOLDERID_RoamingAppData)) {
    return *roaming / L"slots";
  }
  if (std::optional<fs::path> appdata = AbsoluteFromEnvironment(L"APPDATA")) {
    return *appdata / L"slots";
  }
  return std::nullopt;
}

std::string SettingsFolderName() { return "%APPDATA%\\slots"; }

fs::path PicturesFolder() {
  if (std::optional<fs::path> pictures = KnownFolder(FOLDERID_Pictures);
      pictures && IsFolder(*pictures)) {
    return *pictures;
  }
  std::error_code error;
  fs::path here = fs::current_path(error);
  return error ? fs::path(L".") : here;
}

std::string PicturesFolderName() { return "your Pictures folder, else the current folder"; }

std::string PathText(const fs::path& path) { return Utf8(path.native()); }

FileText ReadSmallFile(const fs::path& path, std::size_t largest) {
  FileText read;
  // Opening a pipe or a device does not wait for it; anything but a file on a disk is
  // refused below, before a read.
  Handle file = Adopt(::CreateFileW(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    const DWORD code = ::GetLastError();
    if (IsNotThere(code)) {
      read.missing = true;
    } else if (IsFolder(path)) {
      read.problem = "not a plain file";
    } else {
      read.problem = ErrorText(code);
    }
    return read;
  }
  LARGE_INTEGER size{};
  if (::GetFileType(file.get()) != FILE_TYPE_DISK) {
    read.problem = "not a plain file";
  } else if (!::GetFileSizeEx(file.get(), &size)) {
    read.problem = LastErrorText();
  } else if (static_cast<unsigned long long>(size.QuadPart) > largest) {
    read.problem = "larger than " + std::to_string(largest) + " bytes";
  } else {
    // One byte more than the largest file read tells a file that grew meanwhile.
    read.text.resize(largest + 1);
    std::size_t got = 0;
    while (got < read.text.size()) {
      const DWORD chunk =
          static_cast<DWORD>(std::min<std::size_t>(read.text.size() - got, 1 << 20));
      DWORD n = 0;
      if (!::ReadFile(file.get(), read.text.data() + got, chunk, &n, nullptr)) {
        read.problem = LastErrorText();
        break;
      }
      if (n == 0) break;
      got += n;
    }
    read.text.resize(got);
    if (read.problem.empty() && got > largest) {
      read.problem = "larger than " + std::to_string(largest) + " bytes";
    }
  }
  if (!read.problem.empty()) read.text.clear();
  return read;
}

std::string WriteFileWhole(const fs::path& path, std::string_view text) {
  // A name of its own beside the file, in the same folder and so on the same volume:
  // the process and a count make it unique, CREATE_NEW makes sure.
  static std::atomic<unsigned> count{0};
  fs::path temporary;
  Handle file;
  for (int attempt = 0; attempt < 100 && !file; ++attempt) {
    temporary = path;
    temporary += L"." + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                 std::to_wstring(count.fetch_add(1)) + L".new";
    file = Adopt(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file && ::GetLastError() != ERROR_FILE_EXISTS) return LastErrorText();
  }
  if (!file) return "no free name beside " + PathText(path);
  std::string problem = WriteAll(file.get(), text);
  if (problem.empty() && !::FlushFileBuffers(file.get())) problem = LastErrorText();
  if (!::CloseHandle(file.release()) && problem.empty()) problem = LastErrorText();
  // The new file takes the old one's place in one step, written through to the disk.
  if (problem.empty() && !::MoveFileExW(temporary.c_str(), path.c_str(),
                                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    problem = LastErrorText();
  }
  if (!problem.empty()) ::DeleteFileW(temporary.c_str());
  return problem;
}

NewFile CreateNewFile(const fs::path& path) {
  NewFile created;
  // CREATE_NEW: the name is taken only when no file has it.
  HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD code = ::GetLastError();
    if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) {
      created.taken = true;
    } else {
      created.problem = ErrorText(code);
    }
    return created;
  }
  const int fd = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_WRONLY | _O_BINARY);
  if (fd < 0) {
    created.problem = "cannot open the new file for writing";
    ::CloseHandle(handle);
    ::DeleteFileW(path.c_str());
    return created;
  }
  created.file = ::_fdopen(fd, "wb");
  if (created.file == nullptr) {
    created.problem = "cannot open the new file for writing";
    ::_close(fd);
    ::DeleteFileW(path.c_str());
  }
  return created;
}

std::tm LocalTime(std::time_t when) {
  std::tm local{};
  ::localtime_s(&local, &when);
  return local;
}

// The C library's heap gives large blocks back to the system as they are freed.
void ReturnFreedMemory() {}

}  // namespace slots::system
