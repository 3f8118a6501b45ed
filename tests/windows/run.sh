#!/usr/bin/env bash
# make test-windows: the download's checks (zip_test.sh), the game's tests under Wine in the
# Windows build folder (ctest, through CMake's cross-compiling emulator), then each program
# played under Wine (play.sh); each part's time, and its output when it fails. The tests and
# the play run one after the other: side by side, a Wine program of the tests now and then
# failed to start (status 1, no word) while the play's new Wine prefix was being made. Tests
# that failed so, and only so, are run once more, and named.
#   tests/windows/run.sh BUILD_FOLDER ZIP [JOBS]
set -uo pipefail
build=$(realpath "$1")
zip=$(realpath "$2")
jobs=${3:-2}
here=$(cd "$(dirname "$0")" && pwd)
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

timed() {
  local name=$1 start=$SECONDS status=0
  shift
  "$@" >"$logs/$name.log" 2>&1 || status=$?
  echo "$status $((SECONDS - start))" >"$logs/$name.status"
}

start=$SECONDS
# One Wine server for all the tests (scripts/wine-run).
wine_run=$here/../../scripts/wine-run
timed zip "$here/zip_test.sh" "$zip"
"$wine_run" --prefix "$build/wine" --start-server
# The names of the tests that failed with no output at all (LastTest.log): Wine did not start
# their program. A test that ran and failed says so.
silent_failures() {
  awk '/^[0-9]+\/[0-9]+ Testing: / { sub(/^[0-9]+\/[0-9]+ Testing: /, ""); name = $0 }
       /^Output:$/ { getline; getline; if ($0 == "<end of output>") silent[name] = 1 }
       /^Test Failed\.$/ && (name in silent) { print name }' \
    "$build/Testing/Temporary/LastTest.log" | LC_ALL=C sort -u
}
failed_tests() {
  sed 's/^[0-9]*://' "$build/Testing/Temporary/LastTestsFailed.log" | LC_ALL=C sort -u
}
# Tests run once more only when each failure is such a silent one (now and then, on a busy
# machine, a Wine program ends at once with status 1 and no word); any other failure stands,
# and so does a test that fails again.
tests_under_wine() {
  cd "$build" || return 1
  ctest --output-on-failure --timeout 300 -j "$jobs" && return 0
  local failed silent
  failed=$(failed_tests)
  silent=$(silent_failures)
  if [ -z "$failed" ] || [ "$failed" != "$silent" ]; then return 1; fi
  echo "test-windows: Wine started no program for $(wc -l <<<"$failed") test(s), run again:"
  echo "$failed"
  ctest --output-on-failure --timeout 300 --rerun-failed
}
(timed ctest tests_under_wine)
"$wine_run" --prefix "$build/wine" --stop-server
timed play "$here/play.sh" "$zip" "$here/../golden"

failed=0
for part in ctest zip play; do
  read -r status seconds <"$logs/$part.status"
  if [ "$status" -ne 0 ]; then
    failed=1
    cat "$logs/$part.log"
    echo "test-windows: $part FAILED (status $status) in $seconds s"
  else
    grep -E "tests passed|Wine started no|zip_test:|opened its window|played and ended|in a box" \
      "$logs/$part.log"
    echo "test-windows: $part passed in $seconds s"
  fi
done
echo "test-windows: $((SECONDS - start)) s in all"
exit "$failed"
