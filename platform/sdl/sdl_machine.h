#pragma once
// The real machine: an SDL2 window showing the screen at a 4:3 picture aspect in the look
// the player chose (drawn by the renderer, or by the processor where the renderer is
// itself software), the audio device playing the tone queue through the square-wave
// synthesiser, and the keyboard and any gamepads feeding the key buffer; the game keeps
// real time as RealTimeMachine says.
// Waiting always sleeps on the window's events.

#include <SDL.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/real_time_machine.h"
#include "platform/sdl/cpu_picture.h"
#include "platform/sdl/gamepad.h"
#include "platform/sdl/look.h"
#include "platform/sdl/x11_desktop.h"
#include "platform/synth.h"
#include "platform/tone_queue.h"

namespace slots {

// Who draws the picture: the renderer (on a graphics card: scaling and filtering cost
// nothing), or the processor into the window's own pixels, only the rows that changed and
// scaled once (for a renderer that is itself software, where the renderer's full-window
// filtering every frame would cost a core).
enum class PictureDrawing {
  Automatic,  // the processor when the renderer turns out to be software, else the renderer
  Renderer,
  Processor,
};

// How the player asked the window and the sound to start.
struct SdlOptions {
  bool fullscreen = false;  // start in desktop full screen
  int scale = 0;            // the window as this whole multiple of the 4:3 picture; 0: default
  Look look = Look::Sharp;  // how the picture is shown
  Phosphor phosphor = Phosphor::Amber;  // the monochrome screen's colour
  PictureDrawing drawing = PictureDrawing::Automatic;
  bool mute = false;     // start with the sound off
  bool verbose = false;  // let the sound library's own messages through to standard error
  std::string name;      // the program's name, which begins its notes on standard error
  // The window's icon: icon_size x icon_size RGBA pixels, 8 bits each, row by row; none
  // when empty.
  int icon_size = 0;
  std::vector<std::uint8_t> icon_rgba;
  // The window's size kept from an earlier run (used when no scale is asked for); 0: none.
  int window_width = 0;
  int window_height = 0;
  // The look and the phosphor were named on the command line (a kept setting gives way).
  bool look_given = false;
  bool phosphor_given = false;
  // The program runs without reading or writing its settings file.
  bool no_settings = false;
  // Told of each setting the player changes in play: ("mute", "yes"), ("fullscreen",
  // "no"), ("size", "933x700").
  std::function<void(const std::string& key, const std::string& value)> setting_changed;
};

class SdlMachine : public RealTimeMachine {
 public:
  // Starts SDL's video and audio. The window opens with OpenScreen. Without a display to
  // show the window on, throws ProgramError naming the display it could not reach. Without
  // an audio device the machine runs silently (one warning on standard error).
  explicit SdlMachine(std::string title = "Slots", SdlOptions options = {});
  ~SdlMachine() override;

  void ShutDown() override;

  // A sound device could be opened: tones take their time.
  bool has_audio() const { return has_audio_; }
  // The sound device is open and playing; it is closed after a second of silence while
  // no tone waits, and opened again by the next tone.
  bool audio_running() const { return audio_device_ != 0; }
  // Times the sound device was opened again after a silence.
  std::uint64_t audio_resumes() const { return audio_resumes_; }
  // When the audio thread last began playing a tone after silence.
  Clock::time_point last_tone_onset() const {
    return Clock::time_point(Clock::duration(last_onset_.load(std::memory_order_acquire)));
  }
  // The sound is switched off (Alt+M): tones are still played in time, unheard.
  bool muted() const { return muted_.load(std::memory_order_relaxed); }
  bool fullscreen() const { return fullscreen_; }
  // The size of the sharp scaling's intermediate picture, 0 x 0 when there is none.
  int scaled_width() const { return scaled_w_; }
  int scaled_height() const { return scaled_h_; }
  Look look() const { return look_; }
  // The picture is drawn by the processor into the window's own pixels (see PictureDrawing).
  bool drawn_by_processor() const { return processor_drawing_; }
  // Tones waiting to play (the one sounding not counted).
  std::size_t waiting_tones() const { return tones_.size(); }
  // Tones the synthesiser has taken from the queue, since the machine started.
  std::uint64_t tones_taken() const { return tones_.taken(); }
  // Frames shown since the window opened.
  std::uint64_t frames_presented() const { return frames_presented_; }
  // Pixels of the window sent to the display since it opened: every one each frame when
  // the renderer draws, only the rows that changed when the processor does.
  std::uint64_t pixels_sent() const { return pixels_sent_; }
  // Gamepads plugged in and open.
  std::size_t gamepads_open() const { return gamepads_.open(); }
  // The game is held where it stands: paused with the Pause key, or the window minimised.
  bool held() const { return paused_ || minimized_; }
  // A tone is sounding (or its sound device is held in the middle of one).
  bool tone_sounding() const;

 protected:
  void DoPlayTone(int frequency, double ticks) override;
  void OpenOutput(ProfileId profile) override;
  // The changed rows shown in the look asked for, by the renderer or by the processor.
  bool ShowRows(int first, int last, const Colours& colours) override;
  // Sleeps on the window's events; closes a silent sound device first.
  Clock::duration SleepUntil(Clock::time_point until) override;
  // Keys, gamepads, the window's changes and the player's wish to quit.
  void TakeEvents() override;

 private:
  static void AudioCallback(void* self, Uint8* stream, int length);

  // Opens the sound device; false (and one warning, the first time) when there is none.
  bool OpenAudioDevice();
  // Closes the sound device; with `fade`, once the level has glided to nothing.
  void CloseAudioDevice(bool fade);
  // After a second of silence with no tone waiting, closes the sound device: an open
  // device costs a thread waking a hundred times a second even when paused.
  void RestAudioWhenSilent();
  void ToggleMute();
  // Alt+L: the next look, shown at once.
  void NextLookShown();
  // The renderer's way: sharp scaling blows the changed rows up by whole factors in an
  // intermediate texture and filters that to the picture's size; smooth filters the screen's
  // own texture; scanlines darkens every other row over the sharp picture.
  bool ShowRowsByRenderer(int first, int last, const Colours& colours);
  // The processor's way: the picture rows the changed rows reach, straight into the
  // window's pixels, and only those rows sent to the display.
  bool ShowRowsByProcessor(int first, int last, const Colours& colours);
  // Makes the renderer (failing the screen's opening without one).
  void CreateRenderer();
  // Chooses who draws (see PictureDrawing) once the renderer is made; drops the renderer
  // when the processor draws, and makes it again when the window has no pixels of its own.
  void ChooseDrawing();
  void UpdateTitle();
  // The program's name, which begins every line it writes.
  const std::string& Name() const { return options_.name.empty() ? title_ : options_.name; }
  // Tells the program of a setting the player changed.
  void SettingChanged(const std::string& key, const std::string& value);
  // The window's size changed: when the player made it (not full screen, not a size asked
  // for here), it is kept as a setting once it settles.
  void NoteWindowSize(int w, int h);
  // Tells the program of the size the player left the window at, once it has settled (or
  // `now`).
  void KeepWindowSize(bool now);
  // Sets the window's size, as asked for here.
  void SizeWindow(int w, int h);
  // Holds the game, taking the window's events, while it is paused or minimised: the sound
  // device stops where it is, and the time counts as held.
  void HoldWhilePaused();
  // Saves the picture in the window at `area` as a PNG file.
  void SaveScreenshot(const SDL_Rect& area);
  void OpenWindow();
  void SetIcon();
  void DestroyTextures();
  void ToggleFullscreen();
  void SetFullscreen(bool want);
  // The window's size for the profile: as asked by the scale, fitted to the desktop, or
  // the default size.
  SDL_Point WindowSize(const Profile& profile) const;
  // Sizes the new window to the largest scale up to the one asked for that fits the
  // desktop with the window manager's frame; one note on standard error when that is not
  // the scale asked for.
  void FitScaleToDesktop();
  void UpdateFrameInterval();
  // The changed rows into the native texture, made first (then with every row) when there
  // is none; false when it cannot be made.
  bool UpdateNativeRows(int& first, int& last, const Colours& colours);
  // Makes the sharp scaling's intermediate picture fit the picture `area`; gives its factor
  // down the rows.
  int FitScaledTexture(const SDL_Rect& area);

  void HandleEvent(const SDL_Event& event);
  void HandleKeyDown(const SDL_KeyboardEvent& key);
  void HandleTextInput(const char* utf8);
  // Starts the game controller subsystem; without it the game plays on the keyboard alone.
  void StartGamepads();
  // Chooses the video driver for the display the environment names and starts it.
  void StartVideo();

  std::string title_;
  SdlOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* native_ = nullptr;  // the screen's pixels, one texel each
  SDL_Texture* scaled_ = nullptr;  // nearest-neighbour whole multiple of the native size
  int scaled_w_ = 0;
  int scaled_h_ = 0;
  int max_texture_w_ = 0;
  int max_texture_h_ = 0;
  bool fullscreen_ = false;
  // An X display without a window manager: full screen is the window's own doing.
  bool no_window_manager_ = false;
  SDL_Rect windowed_{};       // where the window was before it covered the display
  FrameExtents frame_;        // the window manager's frame around the window
  bool scaled_stale_ = true;  // the intermediate picture must be drawn whole again
  Look look_ = Look::Sharp;
  bool processor_drawing_ = false;
  CpuPicture cpu_picture_;
  bool surface_stale_ = true;       // the window's pixels must be drawn whole again
  SDL_Surface* surface_ = nullptr;  // the window's pixels as last drawn, and their size
  int surface_w_ = 0;
  int surface_h_ = 0;
  SDL_Surface* staging_ = nullptr;   // the picture's rows, for a window of another format
  std::vector<std::uint8_t> drawn_;  // the screen as the processor last drew it
  Colours drawn_colours_{};
  std::vector<Uint32> converted_;  // changed rows on their way to the native texture
  std::uint64_t frames_presented_ = 0;
  std::uint64_t pixels_sent_ = 0;
  bool quit_requested_ = false;

  SDL_AudioDeviceID audio_device_ = 0;
  bool has_audio_ = false;
  bool audio_warned_ = false;
  std::uint64_t audio_resumes_ = 0;
  // Written by the audio thread while it holds the device's lock: the synthesiser is
  // silent and has been since this time (steady clock ticks), or -1 while it sounds.
  std::int64_t silent_since_ = 0;
  std::atomic<Clock::rep> last_onset_{0};
  std::atomic<bool> muted_{false};
  float gain_ = 1;  // audio thread: the output's level, gliding to 0 or 1 on (un)muting
  std::atomic<bool> closing_{false};  // the device is about to close: the level glides out
  std::atomic<bool> faded_{false};    // audio thread: closing, and the level reached 0
  ToneQueue tones_;
  SquareSynth synth_;

  bool paused_ = false;             // the Pause key holds the game
  bool minimized_ = false;          // the minimised window holds the game
  bool screenshot_wanted_ = false;  // F12: the next frame shown is saved as a picture
  SDL_Point asked_size_{};          // the window's size as last asked for here
  std::string resized_to_;          // a size the player made, not yet kept
  Clock::time_point resized_at_{};
  std::string kept_size_;   // the size last kept as a setting
  bool drop_text_ = false;  // the text of a key the window took is not the game's
  Gamepads gamepads_;       // they type into the same buffer as the keyboard
};

}  // namespace slots
