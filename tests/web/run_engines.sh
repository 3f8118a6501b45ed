#!/usr/bin/env bash
# The page's checks in the three engines, in two lanes at once: chromium in one, firefox
# then webkit in the other. They spend most of their time waiting for the page, and each
# lane has its own server, browsers, X and sound servers. Each lane's output is printed
# whole when both have ended; the status fails if either lane failed.
# With SLOTS_WEB_BROWSER=NAME, only that browser, in one lane.
#   tests/web/run_engines.sh BUILD_WEB_FOLDER GOLDEN_FOLDER [web_test.mjs options...]
set -u
cd "$(dirname "$0")/../.."
if [ -n "${SLOTS_WEB_BROWSER:-}" ]; then
  exec node tests/web/web_test.mjs "$@" --browser "$SLOTS_WEB_BROWSER"
fi
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
node tests/web/web_test.mjs "$@" --browser chromium >"$logs/chromium" 2>&1 &
first=$!
node tests/web/web_test.mjs "$@" --browser firefox --browser webkit >"$logs/firefox-webkit" 2>&1 &
second=$!
status=0
wait "$first" || status=1
wait "$second" || status=1
cat "$logs/chromium" "$logs/firefox-webkit"
exit "$status"
