// The page installable and playable without network. Registers the service worker (sw.js),
// which keeps the whole build for a visit without network. On a program's page
// (play.html?slots-b, or slots-b.html, which names all this in its HTML) it also names the
// program's manifest, its theme colour (the manifest's) and its touch icon; the index names
// its own in its HTML.

const programs = ['slots-a', 'slots-b', 'slots-c'];

// The program of this page, as play.js reads it from the address; null on the index.
function programOf(address) {
  const page = address.pathname.slice(address.pathname.lastIndexOf('/') + 1);
  const own = /^(slots-[abc])\.html$/.exec(page);
  if (own) return own[1];
  if (page !== 'play.html') return null;
  const params = new URLSearchParams(address.search);
  const program = programs.find((p) => params.has(p)) || params.get('program') || 'slots-a';
  return programs.includes(program) ? program : null;
}

function headLink(rel, href) {
  if (document.head.querySelector(`link[rel="${rel}"]`)) return;
  const link = document.createElement('link');
  link.rel = rel;
  link.href = href;
  document.head.appendChild(link);
}

async function nameProgram(program) {
  headLink('manifest', program + '.webmanifest');
  headLink('apple-touch-icon', program + '-180.png');
  let theme = document.head.querySelector('meta[name="theme-color"]');
  if (theme) return;
  const answer = await fetch(program + '.webmanifest');
  if (!answer.ok) throw new Error(`${program}.webmanifest: ${answer.status} ${answer.statusText}`);
  theme = document.createElement('meta');
  theme.name = 'theme-color';
  theme.content = (await answer.json()).theme_color;
  document.head.appendChild(theme);
}

const program = programOf(location);
const who = program || 'slots';
if (program) nameProgram(program).catch((error) => console.warn(`${who}: no theme colour (${error.message})`));

if ('serviceWorker' in navigator && window.isSecureContext) {
  navigator.serviceWorker
    .register('sw.js', { updateViaCache: 'none' })
    .catch((error) => console.warn(`${who}: no copy for playing without network (${error.message})`));
} else {
  console.warn(`${who}: no copy for playing without network (service workers need https:// or this machine)`);
}
