// What happens on the page, told as events on one EventTarget, for whoever watches the page
// from outside its modules: the tests' hook (tests/web/test_hook.js, which listens to every
// one of them) and the tools that measure the page. The page's modules tell; the page itself
// never listens nor depends on anyone listening, and nothing here is kept. The page's
// modules hand each other what they need through their calls, set up by play.js.
//   prompt                  the start prompt shows
//   start                   the start key, click or tap came
//   frame                   the game showed a frame
//   drawn    {x, y, w, h, outW, outH, scaledW, scaledH, screenW, screenH, look, darkening}
//                           the picture was drawn at x, y, w, h on a canvas of outW x outH
//                           device pixels, through an intermediate picture of scaledW x
//                           scaledH (none, 0 x 0, when smooth), from a screen of screenW x
//                           screenH, in `look`, its scanlines darkened by `darkening`
//   keywait  {waiting}      the game waits for a key, or no longer
//   tone     {frequency, ticks}              the game played a tone
//   began    {frequency, ticks, latencyMs}   the speaker began it (latencyMs: from the
//                           game's call to its first sample, or null when not measured)
//   speaker  {runs}         the speaker runs in an 'audio worklet' or a 'script processor'
//   peak     {peak}         the loudest sample the speaker has sent so far
//   sound    {ms}           the sound runs, ms after it was asked to start
//   muted    {muted}        the sound was switched off or on
//   awake    {held}         the page took or let go the screen's wake lock
//   held     {ms}           a hidden page held the game this long
//   look     {look, phosphor}  the picture shows in this look (and phosphor, on slots-b)
//   screenshot {name, blob} the picture was saved as a PNG
//   ended    {problem}      the game ended ('' when the player ended it)
//   failed   {problem}      the game could not start or go on
//   copy     {state, why}   the copy for playing without network was kept ('kept') or could
//                           not be ('failed', why)

export const events = new EventTarget();

export function tell(type, detail = null) {
  events.dispatchEvent(new CustomEvent(type, { detail }));
}
