#include "programs/run_program.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <utility>

#include "platform/error.h"
#include "platform/sdl/sdl_machine.h"
#include "programs/icon.h"
#include "programs/run_game.h"
#include "programs/settings.h"
#if defined(_WIN32)
#include "platform/windows/program/problem_box.h"
#endif

namespace slots {

namespace {

// A problem that ends the program: its line on standard error; on Windows, where a player's
// program has no console, also in a box.
void Tell(const char* name, const std::string& problem) {
  std::cerr << name << ": " << problem << '\n' << std::flush;
#if defined(_WIN32)
  ShowProblemBox(name, problem);
#endif
}

// Plays `edition` on the real machine with `options`, its picture (if any) at `picture`.
int Play(const Edition& edition, const char* name, SdlOptions options, const std::string& picture) {
  try {
    // The settings kept from earlier runs, where the command line left the choice open;
    // the machine tells the file what the player changes in play.
    std::optional<SettingsFile> settings;
    if (!options.no_settings) {
      if (const std::optional<std::filesystem::path> path = SettingsPath()) {
        settings.emplace(name, *path);
        ApplySettings(settings->Read(), options);
        options.setting_changed = [&settings](const std::string& key, const std::string& value) {
          settings->Change(key, value);
        };
      }
    }
    SdlMachine machine(edition.values.window_title, std::move(options));
    Game game(machine, edition);
    if (edition.use_picture) edition.use_picture(game, picture);
    RunGame(game);
    return 0;
  } catch (const QuitRequested&) {
    return 0;
  } catch (const ProgramError& error) {
    return ReportError(name, error.what());
  } catch (const std::exception& error) {
    Tell(name, error.what());
    return 3;
  }
}

}  // namespace

int RunProgram(int argc, char** argv, const Edition& edition, const ProgramText& text) {
  const char* name = text.name.c_str();
  SdlOptions options;
  if (const auto status = ReadCommandLine(argc, argv, text, options)) return *status;
  // The cabinet picture is found and checked before the window opens.
  std::string picture;
  if (edition.find_picture) {
    try {
      picture = edition.find_picture();
    } catch (const ProgramError& error) {
      return ReportError(name, error.what());
    }
  }
  Icon icon = EditionIcon(edition, kWindowIconSize);
  options.icon_size = icon.size;
  options.icon_rgba = std::move(icon.rgba);
  return Play(edition, name, std::move(options), picture);
}

int ReportError(const char* name, const std::string& problem) {
  Tell(name, problem);
  return 2;
}

}  // namespace slots
