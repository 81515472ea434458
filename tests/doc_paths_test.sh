#!/usr/bin/env bash
# Every path of the repository that README.md and docs/*.md name in backticks exists, so that
# a file renamed or removed cannot stay named in them. A word in backticks counts as such a path
# when it begins with one of the repository's own folders (`engine/pixels/fit.h`, `scripts/test`
# in `scripts/test web`, `tests/golden/`); one with a wildcard must match a file. What the builds
# make (`build/...`) and paths outside the repository are not looked for. Each missing path is
# one line: the file and line that name it, and the path.
# Usage: doc_paths_test.sh SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
cd "$1"

# The repository's own folders at its root, whatever the builds have added.
folders=()
for d in */ .[!.]*/; do
  [ -d "$d" ] || continue
  case "$d" in build/ | build-*/ | out/ | .git/) continue ;; esac
  folders+=("${d%/}")
done

# Each word of a span in backticks as FILE:LINE:WORD, the line being where the span starts. A
# span may run over a line break; fenced code blocks are passed over.
spans() {
  awk '
    FNR == 1 { inside = 0; fence = 0 }
    /^[ \t]*```/ { fence = !fence; next }
    fence { next }
    {
      n = split($0, parts, "`")
      for (i = 1; i <= n; i++) {
        if (i > 1) {
          inside = !inside
          if (inside) { span = ""; from = FNR }
          else report(span, from)
        }
        if (inside) span = span (i > 1 ? "" : " ") parts[i]
      }
    }
    function report(text, line,    words, k, w, i2) {
      k = split(text, words, /[ \t]+/)
      for (i2 = 1; i2 <= k; i2++) {
        w = words[i2]
        gsub(/^[("]+|[),.;:"]+$/, "", w)
        if (w ~ /\//) print FILENAME ":" line ":" w
      }
    }' "$@"
}

while IFS= read -r found; do
  file=${found%%:*}
  rest=${found#*:}
  line=${rest%%:*}
  path=${rest#*:}
  top=${path%%/*}
  [[ " ${folders[*]} " == *" $top "* ]] || continue
  if [[ "$path" == *[*?[]* ]]; then
    compgen -G "$path" >/dev/null || fail "$file:$line: \`$path\` matches no file of the repository"
  else
    [ -e "$path" ] || fail "$file:$line: \`$path\` is not a path of the repository"
  fi
done < <(spans README.md docs/*.md)

exit $((failures > 0))
