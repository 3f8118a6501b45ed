// The window's look numbers (platform/look_table.h) as the page's build reads them into its
// look_table.js (platform/web/look_table.cmake), for the checks that run outside the page.
import { readFileSync } from 'node:fs';

export const lookTable = Object.fromEntries(
  [...readFileSync(new URL('../../platform/look_table.h', import.meta.url), 'utf8')
    .matchAll(/^inline constexpr \S+ (k\w+) = (0x[0-9A-Fa-f]+|[0-9]+(?:\.[0-9]+)?);/gm)]
    .map((m) => [m[1], Number(m[2])]));
