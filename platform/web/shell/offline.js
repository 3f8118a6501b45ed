// The page installable and playable without network. keepCopy() registers the service
// worker (sw.js), which keeps the whole build for a visit without network, and follows the
// copy to its end; a program's page asks for it once its game has started, so that a first
// visit loads the program being played first. nameProgram() names a program's manifest, its
// theme colour (the manifest's) and its touch icon on play.html?slots-b, whose HTML does not
// (slots-b.html names all this itself).

function headLink(rel, href) {
  if (document.head.querySelector(`link[rel="${rel}"]`)) return;
  const link = document.createElement('link');
  link.rel = rel;
  link.href = href;
  document.head.appendChild(link);
}

export async function nameProgram(program) {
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

// What the page says of the copy in `state`: [a short note, the whole sentence], or null.
export function copyWords(state, why = '') {
  if (state === 'kept') return ['Kept for offline play', 'Kept in this browser: every program plays without a network now.'];
  if (state === 'ready') return ['Kept for offline play', 'Kept in this browser: every program plays without a network.'];
  if (state === 'failed') return ['No offline copy', `No copy for playing without a network: ${why}.`];
  return null;
}

// How long a worker that gave up may take to say why.
const kWhyMs = 500;

// Registers the worker and follows its copy of the build: `told(state, why)` hears
// 'keeping' when a copy starts, then 'kept' once it is complete, or 'failed' with why; or
// 'ready' when the copy of this build was kept before. `program` (or null) is copied first.
// `onlyIfKept`: only look for a newer build when a copy was kept before (the index, which
// leaves a first visit's copy to the game). A page whose head holds <meta
// name="slots-offline" content="off"> keeps no copy.
export async function keepCopy(program, told, { onlyIfKept = false } = {}) {
  // A host that wants no copy kept says so in the page's head.
  if (document.querySelector('meta[name="slots-offline"][content="off"]')) return;
  if (!('serviceWorker' in navigator) || !window.isSecureContext) {
    told('failed', 'service workers need https:// or this machine');
    return;
  }
  const container = navigator.serviceWorker;
  if (onlyIfKept && !(await container.getRegistration())) return;
  let why = '';
  container.addEventListener('message', (e) => {
    if (e.data && e.data.copy === 'failed') why = String(e.data.why);
  });
  container.startMessages();
  const followed = new Set();
  const follow = (worker) => {
    if (!worker || followed.has(worker)) return;
    followed.add(worker);
    told('keeping');
    if (program) worker.postMessage({ wanted: program });
    const ended = () => {
      if (worker.state === 'activated') told('kept');
      else if (worker.state === 'redundant') {
        setTimeout(() => told('failed', why || 'the copy did not complete'), kWhyMs);
      } else {
        return;
      }
      worker.removeEventListener('statechange', ended);
    };
    worker.addEventListener('statechange', ended);
    ended();
  };
  let registration;
  try {
    registration = await container.register('sw.js', { updateViaCache: 'none' });
  } catch (error) {
    told('failed', `the browser refused it (${error.message})`);
    return;
  }
  registration.addEventListener('updatefound', () => follow(registration.installing));
  const coming = registration.installing || registration.waiting;
  if (coming) follow(coming);
  else if (registration.active) told('ready');
}
