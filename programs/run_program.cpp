#include "programs/run_program.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>

#include "platform/error.h"
#include "platform/sdl/sdl_machine.h"
#include "programs/run_game.h"
#include "programs/settings.h"

namespace slots {

int RunProgram(EditionId edition, void (*start)(Game& game), const char* name,
               const SdlOptions& options, const std::function<void(Game&)>& set_up) {
  try {
    const EditionValues& values = Edition(edition);
    // The settings kept from earlier runs, where the command line left the choice open;
    // the machine tells the file what the player changes in play.
    SdlOptions chosen = options;
    std::optional<SettingsFile> settings;
    if (!options.no_settings) {
      if (const std::optional<std::filesystem::path> path = SettingsPath()) {
        settings.emplace(name, *path);
        ApplySettings(settings->Read(), chosen);
        chosen.setting_changed = [&settings](const std::string& key, const std::string& value) {
          settings->Change(key, value);
        };
      }
    }
    SdlMachine machine(values.window_title, chosen);
    Game game(machine, values);
    if (set_up) set_up(game);
    RunGame(game, start);
    return 0;
  } catch (const QuitRequested&) {
    return 0;
  } catch (const ProgramError& error) {
    return ReportError(name, error.what());
  } catch (const std::exception& error) {
    std::cerr << name << ": " << error.what() << '\n';
    return 3;
  }
}

int ReportError(const char* name, const std::string& problem) {
  std::cerr << name << ": " << problem << '\n';
  return 2;
}

}  // namespace slots
