#!/bin/bash
# The architecture page's check on a copy of the source tree (outside git, so it lists the
# files as they lie): it passes on the tree as it is, and fails, naming the file, for a
# product file the page does not name and for a file the page names that is gone.
# Usage: check_test.sh SOURCE_DIR
set -u
source_dir=$(realpath "${1:?usage: check_test.sh SOURCE_DIR}")
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
(cd "$source_dir" && cp -r --parents docs/architecture.md tests casino edition_c game play \
  platform programs tools bench "$copy"/) || exit 2
check() { "$source_dir/tests/architecture/check.sh" "$copy"; }
failed=0
expect() {  # expect STATUS TEXT WHAT: the check's status, and a line it prints
  local out status
  out=$(check)
  status=$?
  if [ "$status" -ne "$1" ] || ! grep -qF -- "$2" <<<"$out"; then
    echo "check_test: $3: status $status (wanted $1), said: ${out:-nothing}"
    failed=1
  fi
}
expect 0 "" "the tree as it is"
touch "$copy/platform/unnamed_part.cpp"
expect 1 "does not name platform/unnamed_part.cpp" "an unnamed product file"
rm "$copy/platform/unnamed_part.cpp"
rm "$copy/platform/draw_cost.h"
expect 1 "names platform/draw_cost.h, which does not exist" "a named file gone"
rm "$copy"/platform/random.*
expect 1 "names platform/random.*, which matches no file" "a named header and its code gone"
exit "$failed"
