#pragma once
// The ALSA library reports each problem it meets on standard error itself, as lines
// beginning "ALSA lib": eight of them on a machine without a sound card, before the
// machine's own one-line warning that it plays silently. The machine says what matters in
// its own words; the library's lines are for a player who asks for them.

namespace slots {

// Keeps the ALSA library's own messages off standard error (`quiet`), or lets them through
// as the library prints them by default. Loads the library as SDL does (the same copy, so
// SDL's calls go through the same setting); does nothing where it is not installed. Call
// before starting SDL's audio.
void QuietAlsaMessages(bool quiet);

}  // namespace slots
