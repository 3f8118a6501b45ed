#!/bin/bash
# Checks docs/architecture.md against the code it describes:
#  - every file or folder it names in backquotes exists ("name.*": some file of that name);
#  - a routine or table it places in a file ("`Name` (`path`)", "`Name` in `path`",
#    "(`path`, `Name`)") is defined there;
#  - a routine in a table column headed with a folder ("shared routine (play/)") is defined
#    in that folder;
#  - every fuzz target of tests/fuzz/ is named;
#  - every product file (the sources, scripts, pages and styles of the game's folders and
#    tools/) is named: by its path, or its path with `*` for its extension ("game/game.*"),
#    or, when no other product file has its name, by its name alone ("play.js",
#    "screenshot.*").
# Usage: check.sh SOURCE_DIR. Prints each slip and exits 1 when there is one.
set -u
cd "${1:?usage: check.sh SOURCE_DIR}" || exit 2
page=docs/architecture.md
[ -f "$page" ] || { echo "check.sh: no $page" >&2; exit 2; }
slip() { echo "$page: $*"; }

# Whether `name` is defined (or declared) at the top level of `files`: a line that is not
# indented, a comment or a preprocessor line and holds the name as a word.
defined_in() {
  local name=$1
  shift
  grep -qsE "^[^ /#].*(^|[^A-Za-z0-9_])${name}([^A-Za-z0-9_]|$)" "$@"
}

checks() {
# Files and folders.
while read -r path; do
  case "$path" in *...* | *'<'*) continue ;; esac
  if [[ $path == *'*'* ]]; then
    compgen -G "${path%/}" >/dev/null || slip "names $path, which matches no file"
    continue
  fi
  [ -e "${path%/}" ] || slip "names $path, which does not exist"
done < <(grep -oE '`[a-z_]+/[A-Za-z0-9_./*-]*`' "$page" | tr -d '`' | sort -u)

# A name placed in a file.
code='[A-Za-z0-9_.]+\.(cpp|h)'
ident='[A-Za-z_][A-Za-z0-9_:]*'
{
  grep -oE "\`${ident}\` \(\`[a-z_]+/${code}\`" "$page"
  grep -oE "\`${ident}\` in \`[a-z_]+/${code}\`" "$page"
  grep -oE "\(\`[a-z_]+/${code}\`, \`${ident}\`" "$page" |
    sed -E 's/^\(`([^`]*)`, `([^`]*)`$/`\2` (`\1`/'
} | while read -r found; do
  name=$(sed -E 's/^`([^`]*)`.*/\1/' <<<"$found")
  file=$(sed -E 's/.*`([^`]*)`$/\1/' <<<"$found")
  name=${name##*::}
  [ -f "$file" ] || continue  # reported above
  defined_in "$name" "$file" || slip "places $name in $file, which does not define it"
done

# Table columns headed with a folder: every CamelCase name in them is defined there.
awk -F'|' '
  /^\|/ {
    if (!in_table) { in_table = 1; for (i = 1; i <= NF; i++) folder[i] = ""
      for (i = 1; i <= NF; i++) if (match($i, /\([a-z_]+\/\)/)) folder[i] = substr($i, RSTART + 1, RLENGTH - 2)
      next }
    for (i = 1; i <= NF; i++) if (folder[i] != "") {
      cell = $i
      while (match(cell, /`[A-Z][A-Za-z0-9_]*`/)) {
        print folder[i], substr(cell, RSTART + 1, RLENGTH - 2); cell = substr(cell, RSTART + RLENGTH)
      }
    }
    next
  }
  { in_table = 0 }
' "$page" | while read -r folder name; do
  mapfile -t files < <(git ls-files "$folder" 2>/dev/null | grep -E '\.(cpp|h)$')
  [ ${#files[@]} -eq 0 ] && mapfile -t files < <(find "$folder" -name '*.cpp' -o -name '*.h')
  defined_in "$name" "${files[@]}" || slip "lists $name under $folder, which does not define it"
done

# The fuzz targets.
for target in tests/fuzz/*_fuzz.cpp; do
  name=$(basename "$target" .cpp)
  grep -q "\`$name\`" "$page" || slip "does not name the fuzz target $name"
done


# The product files.
product=(casino edition_c game play platform programs tools)
mapfile -t sources < <(git ls-files --cached --others --exclude-standard "${product[@]}" 2>/dev/null | grep -E '\.(cpp|h|js|mjs|html|css)$')
[ ${#sources[@]} -eq 0 ] &&
  mapfile -t sources < <(find "${product[@]}" -regextype posix-extended -type f \
    -regex '.*\.(cpp|h|js|mjs|html|css)$' | sort)
words=$(tr -c 'A-Za-z0-9_./*-' '\n' <"$page" | sed -E 's/^[.]+//; s/[.]+$//' | sort -u)
named() { grep -qxF "$1" <<<"$words"; }
for file in "${sources[@]}"; do
  base=${file##*/}
  stem=${base%.*}
  named "$file" || named "${file%/*}/$stem.*" && continue
  others=$(printf '%s\n' "${sources[@]}" | grep -c "/$base\$")
  [ "$others" -eq 1 ] && { named "$base" || named "$stem.*"; } && continue
  slip "does not name $file"
done
}

slips=$(checks)
[ -z "$slips" ] && exit 0
echo "$slips"
exit 1
