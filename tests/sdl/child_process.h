#pragma once
// Programs a test or a benchmark starts and ends itself: a command with environment changes
// and only the files it is given, a bounded stop, and a virtual X display (Xvfb) on a
// number the server picks. Nothing here waits without a bound.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace slots {

// An environment variable set for the run, or unset when it has no value.
struct EnvironmentChange {
  std::string name;
  std::optional<std::string> value;
};

// In a child after fork: the changes made to its environment.
inline void ApplyEnvironment(const std::vector<EnvironmentChange>& changes) {
  for (const EnvironmentChange& change : changes) {
    if (change.value) {
      ::setenv(change.name.c_str(), change.value->c_str(), 1);
    } else {
      ::unsetenv(change.name.c_str());
    }
  }
}

// Starts the command `arguments` with the environment changes given, its standard error
// into `errors` (nowhere when empty), its output nowhere, and only `keep_fd` of the
// caller's files left open; gives its process id.
inline pid_t StartProcess(const std::vector<std::string>& arguments,
                          const std::vector<EnvironmentChange>& env,
                          const std::filesystem::path& errors = {}, int keep_fd = -1) {
  std::vector<std::string> args = arguments;
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const char* err = errors.empty() ? "/dev/null" : errors.c_str();
    if (!std::freopen(err, "w", stderr) || !std::freopen("/dev/null", "w", stdout)) ::_exit(126);
    for (int fd = 3; fd < 256; ++fd) {
      if (fd != keep_fd) ::close(fd);
    }
    ApplyEnvironment(env);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

// Ends a process started above: SIGTERM, then SIGKILL when it outlasts `bound`. Gives the
// exit status, or -1 when it had to be killed or died of a signal.
inline int StopProcess(pid_t pid, std::chrono::steady_clock::duration bound) {
  if (pid <= 0) return -1;
  ::kill(pid, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + bound;
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Starts Xvfb with a `w` x `h` screen on a display number it picks itself; gives the
// display's name (":N"), or "" when the server did not say it was ready within `bound`.
// `server` is its process id (to stop), or -1.
inline std::string StartXvfb(int w, int h, std::chrono::steady_clock::duration bound,
                             pid_t& server) {
  server = -1;
  int fds[2];
  if (::pipe(fds) != 0) return "";
  server = StartProcess({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                         std::to_string(w) + "x" + std::to_string(h) + "x24", "-nolisten", "tcp"},
                        {}, {}, fds[1]);
  ::close(fds[1]);
  // The server writes its display number when it is ready.
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + bound;
  for (;;) {
    pollfd p{fds[0], POLLIN, 0};
    if (std::chrono::steady_clock::now() > deadline || ::poll(&p, 1, 100) < 0) break;
    if ((p.revents & (POLLIN | POLLHUP)) == 0) continue;
    char c = 0;
    if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  ::close(fds[0]);
  return number.empty() ? "" : ":" + number;
}

}  // namespace slots
