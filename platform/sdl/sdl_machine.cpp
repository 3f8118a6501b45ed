#include "platform/sdl/sdl_machine.h"

#include <algorithm>

#include "platform/sdl/alsa_messages.h"
#include "platform/sdl/video_driver.h"

namespace slots {

SdlMachine::SdlMachine(std::string title, SdlOptions options)
    : title_(std::move(title)),
      options_(std::move(options)),
      window_(title_, options_),
      picture_(Name(), options_.drawing, options_.look.value()),
      sound_(Name(), options_.mute.value()) {
  window_.StartVideo();
  QuietAlsaMessages(!options_.verbose);
  input_.StartGamepads(Name());
  sound_.Start();
  // The speech service is reached only once speech is on and there are words to say.
  speech_ = std::make_unique<Speech>(
      Name(), SpeechOptions{options_.speech.value(), options_.speech_rate.value()});
  if (options_.speech.value()) SayWords();
}

SdlMachine::~SdlMachine() {
  window_.KeepSize(true);
  sound_.Stop();
  picture_.Stop();
  window_.Close();
  input_.CloseGamepads();
  speech_.reset();  // the words waiting handed over, never waiting long for the service
  SDL_Quit();
}

// --- sound --------------------------------------------------------------------------

void SdlMachine::DoPlayTone(int frequency, double ticks) {
  // Without a speaker the tones have nothing to pace.
  if (!sound_.has_audio()) return;
  const Tone tone{frequency, ticks};
  if (sound_.Queue(tone, std::chrono::milliseconds(0))) return;
  // The queue is full: the game waits for the speaker, and the window stays alive.
  poll_pace().Waited();
  do {
    TakeEvents();
    PresentIfDue();
  } while (!sound_.Queue(tone, kToneQueueWait));
  ResetDrawingAccount();
}

void SdlMachine::ShutDown() { sound_.Silence(); }

// --- speech -------------------------------------------------------------------------

void SdlMachine::SayParts(const std::vector<Words::Part>& parts) {
  std::vector<SpeechQueue::Part> said;
  for (const Words::Part& part : parts) said.push_back({part.text, part.place});
  speech_->queue().Say(said);
}

void SdlMachine::SettingChanged(const std::string& key, const std::string& value) {
  if (options_.setting_changed) options_.setting_changed(key, value);
}

// --- events -------------------------------------------------------------------------

void SdlMachine::TakeEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) HandleEvent(event);
  window_.KeepSize(false);
  if (held() && !quit_requested_) HoldWhilePaused();
  input_.TakeHeldKey(keys());
  if (quit_requested_) throw QuitRequested{};
}

void SdlMachine::HoldWhilePaused() {
  const auto start = Clock::now();
  // The sound stops where it stands, in the middle of a tone if need be, and goes on from
  // there: no tone plays on while the game is held.
  sound_.Hold(true);
  ShowState();
  while (held() && !quit_requested_) {
    PresentIfDue();  // a window uncovered or resized is drawn again
    const int wait =
        FramePending()
            ? 1 + static_cast<int>(
                      std::chrono::ceil<std::chrono::milliseconds>(frame_interval()).count())
            : static_cast<int>(kLongestSleep.count());
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, wait) != 0) {
      HandleEvent(event);
      while (SDL_PollEvent(&event) != 0) HandleEvent(event);
    }
  }
  sound_.Hold(false);
  ShowState();
  NoteHeld(Clock::now() - start);
}

SdlMachine::Clock::duration SdlMachine::SleepUntil(Clock::time_point until) {
  sound_.RestWhenSilent();
  until = std::min(until, input_.NextDue());  // a held Back is timed by the wait
  const auto now = Clock::now();
  if (until <= now) return {};
  const auto left = std::min<Clock::duration>(until - now, kLongestSleep);
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, static_cast<int>(ms)) != 0) HandleEvent(event);
  return {};
}

void SdlMachine::HandleEvent(const SDL_Event& event) {
  if (input_.GamepadEvent(event, held(), keys())) {
    if (event.type == SDL_CONTROLLERBUTTONDOWN) speech_->queue().KeyPressed();
    return;
  }
  switch (event.type) {
    case SDL_QUIT:
      // A display that went away is not the player's wish to quit.
      EndIfDisplayClosed(Name(), window_.get());
      quit_requested_ = true;
      break;
    case SDL_KEYDOWN:
      // Any key but the speech keys cuts what is being said: the player has moved on.
      if (!IsSpeechKey(event.key.keysym.scancode)) speech_->queue().KeyPressed();
      HandleWindowKey(input_.KeyDown(event.key, held(), keys()));
      break;
    case SDL_TEXTINPUT:
      input_.TextInput(event.text.text, held(), keys());
      break;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(event.window);
      break;
    case SDL_RENDER_TARGETS_RESET:
      Redraw();
      picture_.TargetsLost();
      break;
    case SDL_RENDER_DEVICE_RESET:
      picture_.Reset();
      RedrawWhole();
      break;
    default:
      break;
  }
}

void SdlMachine::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      quit_requested_ = true;
      break;
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      set_frame_interval(window_.FrameInterval());
      Redraw();
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // Shown at the new size at once, not a frame later.
      picture_.WindowResized();
      Redraw(true);
      window_.NoteSize(event.data1, event.data2);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      // Held like a paused game until the window is back.
      minimized_ = true;
      break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
      minimized_ = false;
      Redraw();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      Redraw();
      break;
    default:
      break;
  }
}

void SdlMachine::HandleWindowKey(WindowKey key) {
  switch (key) {
    case WindowKey::None:
      break;
    case WindowKey::Fullscreen:
      window_.ToggleFullscreen();
      Redraw();
      break;
    case WindowKey::Mute:
      sound_.ToggleMute();
      ShowState();
      SettingChanged("mute", sound_.muted() ? "yes" : "no");
      break;
    case WindowKey::Look:
      picture_.NextLook();
      SettingChanged("look", NameOf(picture_.look()));
      Redraw(true);
      break;
    case WindowKey::Pause:
      paused_ = !paused_;
      ShowState();
      break;
    case WindowKey::Screenshot:
      if (window_.is_open()) {
        picture_.SaveNextFrame();
        Redraw(true);
      }
      break;
    case WindowKey::SpeechSwitch:
      // Words read from the screen from now on: all it shows counts as new.
      SayWords();
      speech_->queue().Switch();
      // Switched on, it says what the screen shows after "speech on".
      SpeakChanges();
      SettingChanged("speech", speech_->queue().on() ? "yes" : "no");
      break;
    case WindowKey::SpeechRepeat:
      speech_->queue().Repeat();
      break;
    case WindowKey::SpeechScreen:
      speech_->queue().ReadScreen(ScreenWords());
      break;
  }
}

// --- window and frames --------------------------------------------------------------

void SdlMachine::OpenOutput(ProfileId profile) {
  if (!window_.is_open()) {
    window_.Open(GetProfile(profile));
    ShowState();
    picture_.Start(window_.get());
    window_.Show(GetProfile(profile));
    set_frame_interval(window_.FrameInterval());
  } else {
    picture_.Reset();
    RedrawWhole();
    window_.Resize(GetProfile(profile));
  }
}

bool SdlMachine::ShowRows(int first, int last, const Colours& colours) {
  Colours shown = colours;
  if (screen().profile().id == ProfileId::B) {
    const auto phosphor = PhosphorColours(options_.phosphor.value());
    shown[0] = phosphor[0];
    shown[1] = phosphor[1];
  }
  return picture_.ShowRows(screen(), first, last, shown);
}

}  // namespace slots
