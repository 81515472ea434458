# The machine's own Debian mirrors, written out again for a private apt setup: the deb-src
# entries that scripts/source-libs fetches the libraries' sources from, and the deb entries of
# the Debian 13 root that `scripts/test debian13` makes. The machine's apt sources are only read.

# The codename of the Debian release this runs on, from /etc/os-release: bookworm, trixie.
release_codename() {
  (. /etc/os-release && echo "${VERSION_CODENAME:?/etc/os-release names no codename}")
}

# write_release_sources TYPE FROM TO LIST SOURCES: writes the machine's entries for the suites
# FROM and FROM-* (FROM-updates, FROM-security) as entries of TYPE (deb or deb-src) for the
# same suites of TO: the one-line ones into the file LIST, the deb822 stanzas into the file
# SOURCES. Returns 1 when the machine names no mirror of FROM.
write_release_sources() {
  local type=$1 from=$2 to=$3 list=$4 sources=$5
  local one_line=() deb822=() f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do [ -f "$f" ] && one_line+=("$f"); done
  for f in /etc/apt/sources.list.d/*.sources; do [ -f "$f" ] && deb822+=("$f"); done
  # One-line entries: "deb [options] URI SUITE COMPONENTS...".
  if [ ${#one_line[@]} -gt 0 ]; then
    awk -v type="$type" -v from="$from" -v to="$to" '
      $1 == "deb" {
        i = 2
        if ($2 ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
        s = i + 1
        if ($s == from || index($s, from "-") == 1) {
          $s = to substr($s, length(from) + 1)
          $1 = type
          print
        }
      }' "${one_line[@]}"
  fi >"$list"
  # deb822 stanzas: the same stanza, keeping only that release's suites.
  if [ ${#deb822[@]} -gt 0 ]; then
    awk -v type="$type" -v from="$from" -v to="$to" '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && suites != "" && enabled !~ /^[Nn]o/) {
          printf "Types: %s\nSuites:%s\n%s\n", type, suites, rest
        }
        types = ""; suites = ""; rest = ""; enabled = ""
      }
      FNR == 1 { flush() }
      /^[ \t]*$/ { flush(); next }
      /^#/ { next }
      tolower($1) == "types:" { $1 = ""; types = $0 " "; next }
      tolower($1) == "enabled:" { enabled = $2; next }
      tolower($1) == "suites:" {
        for (i = 2; i <= NF; i++) {
          if ($i == from || index($i, from "-") == 1) suites = suites " " to substr($i, length(from) + 1)
        }
        next
      }
      { rest = rest $0 "\n" }
      END { flush() }' "${deb822[@]}"
  fi >"$sources"
  grep -q . "$list" "$sources"
}
