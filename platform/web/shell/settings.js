// The player's choices kept in the browser's storage for the next visit. A storage that is
// unavailable (blocked, full, a private window) or holds something else than a choice is
// ignored: the page goes on with its defaults, and keeps what it can.

// The value stored as `name` when it is one of `allowed`, else `fallback`.
export function kept(name, allowed, fallback) {
  try {
    const value = localStorage.getItem(name);
    return allowed.includes(value) ? value : fallback;
  } catch {
    return fallback;
  }
}

export function keep(name, value) {
  try {
    localStorage.setItem(name, value);
  } catch {}
}
