# Shared by the scripts: the Debian packages that each command needs, installed when missing,
# and the long steps (installing, building) run with their output in a log under build/logs/
# and a line now and then to say how far they have come.

# The build tools of every build, the desktop's and the browser's.
POMALUNE_BUILD_TOOLS=(cmake ninja-build pkg-config)

# What building and running the game needs (scripts/run): the C++ toolchain, the libraries the
# game links and the font compiled into it.
POMALUNE_RUN_PACKAGES=(
  build-essential "${POMALUNE_BUILD_TOOLS[@]}"
  libsdl2-dev libfreetype-dev libspng-dev libx11-dev libxext-dev fonts-liberation2
)

# What making the .deb needs besides (scripts/package): dpkg-buildflags and dpkg-shlibdeps,
# and file, with which CPack finds the programs to look at.
POMALUNE_PACKAGE_PACKAGES=(dpkg-dev file)

# What every desktop target needs besides the game's: GoogleTest and Google Benchmark
# (scripts/golden).
POMALUNE_TEST_LIBRARY_PACKAGES=(libgtest-dev libbenchmark-dev)

# What the desktop's tests need besides (scripts/test): X servers, a window manager for the
# fullscreen test and the tools that drive and look at real windows; valgrind; the validators
# of the installed game and of the package; clang-format, which checks the C++'s layout.
POMALUNE_TEST_PACKAGES=(
  "${POMALUNE_TEST_LIBRARY_PACKAGES[@]}"
  xvfb xauth xdotool imagemagick x11-utils openbox
  # A Wayland compositor for the game on native Wayland: headless, with no seat, and drawing
  # into an Xvfb window through its X backend. Debian 12 and 13 both name it so.
  weston
  valgrind
  desktop-file-utils appstream man-db lintian
  "${POMALUNE_PACKAGE_PACKAGES[@]}"
  clang-format
)

# What building zlib, libspng and FreeType from Debian's sources needs (scripts/source-libs):
# dpkg-source and the unpackers, make for zlib's own build; then each kind's compiler.
POMALUNE_SOURCE_LIBS_PACKAGES=(dpkg-dev bzip2 xz-utils make "${POMALUNE_BUILD_TOOLS[@]}")
POMALUNE_SOURCE_LIBS_WASM_PACKAGES=(emscripten nodejs)
# The fuzzers' clang is the release's own: Debian 12 has clang 16, Debian 13 clang 19.
case "$(. /etc/os-release && echo "${VERSION_ID:-}")" in
  12) POMALUNE_CLANG_VERSION=16 ;;
  *) POMALUNE_CLANG_VERSION=19 ;;
esac
POMALUNE_SOURCE_LIBS_FUZZ_PACKAGES=(clang-$POMALUNE_CLANG_VERSION
  libclang-rt-$POMALUNE_CLANG_VERSION-dev)

# What the browser build needs (scripts/web): Debian's emscripten and tl::expected, the font,
# GoogleTest's sources for the WebAssembly tests (configured with the rest), python3 to serve
# the site, and the libraries' sources. None of the desktop's libraries.
POMALUNE_WEB_PACKAGES=(
  "${POMALUNE_SOURCE_LIBS_PACKAGES[@]}" "${POMALUNE_SOURCE_LIBS_WASM_PACKAGES[@]}"
  libexpected-dev fonts-liberation2 googletest python3
)

# What the browser tests need besides (scripts/test web): the three engines (Chromium, WebKit's
# driver and its MiniBrowser, which runs under Xvfb, and Firefox ESR), npm, and the desktop's
# game list, for the native screenshot tool that draws the pictures the page must show.
# Builds of nodejs that carry npm themselves need no npm package.
POMALUNE_BROWSER_PACKAGES=(
  chromium webkit2gtk-driver xvfb firefox-esr "${POMALUNE_RUN_PACKAGES[@]}"
)
command -v npm >/dev/null || POMALUNE_BROWSER_PACKAGES+=(npm)

# What the fuzzers need besides the game's (scripts/fuzz): the libraries' sources and clang's
# libFuzzer, and ImageMagick, which draws the seed pictures.
POMALUNE_FUZZ_PACKAGES=(
  "${POMALUNE_SOURCE_LIBS_PACKAGES[@]}" "${POMALUNE_SOURCE_LIBS_FUZZ_PACKAGES[@]}" imagemagick
)

# What the measurements need besides every desktop target's (scripts/bench): an X server and
# xdotool, valgrind's callgrind, taskset, ps and the CPU hogs.
POMALUNE_BENCH_PACKAGES=(xvfb xdotool valgrind procps util-linux stress-ng)

# How often, at most, a long step goes without a line, in seconds.
POMALUNE_PROGRESS_SECONDS=9

# Installs the packages of the given lists that are not installed yet, each named once: as
# root, or through sudo. apt's and dpkg's output goes to build/logs/install.log; the terminal
# gets one line with the count and the download size, a line at least every
# POMALUNE_PROGRESS_SECONDS while apt works, and the whole log only if it fails. When neither
# root nor sudo can install, stops with one line that says what to install, and status 1.
install_missing() {
  local missing=() p
  for p in "$@"; do
    [[ " ${missing[*]} " == *" $p "* ]] && continue
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  # sudo runs its command in a clean environment, so the settings go in through env. Messages
  # in English, for the figures read from them below.
  local as_root=(env DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8)
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || missing_packages "${missing[@]}"
    # Asked here, before anything runs behind a progress line.
    sudo -v || missing_packages "${missing[@]}"
    as_root=(sudo "${as_root[@]}")
  fi
  local log=build/logs/install.log
  mkdir -p "${log%/*}"
  echo "missing: ${missing[*]}" >"$log"
  local apt=("${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600)
  local install=(install -y --no-install-recommends "${missing[@]}")
  run_logged "updating apt's package lists" "$log" "${apt[@]}" -qq update ||
    install_failed "$log" "${missing[@]}"
  # What apt would fetch, without fetching it: the count of new packages and the size.
  local plan count size
  plan=$("${apt[@]}" --print-uris "${install[@]}" 2>>"$log") || {
    echo "$plan" >>"$log"
    install_failed "$log" "${missing[@]}"
  }
  count=$(sed -n 's/^[0-9]* upgraded, \([0-9]*\) newly installed.*/\1/p' <<<"$plan")
  size=$(sed -n 's/^Need to get \([0-9.,]* [kMGT]\{0,1\}B\).*/\1/p' <<<"$plan")
  local line="Installing ${#missing[@]} missing Debian package$([ ${#missing[@]} -eq 1 ] || echo s)"
  if [ -n "$count" ] && [ "$count" -gt ${#missing[@]} ]; then
    line+=" and $((count - ${#missing[@]})) that they need"
  fi
  [ -n "$size" ] && line+=", $size to download"
  echo "$line (log: $log)" >&2
  local start=$SECONDS
  run_logged installing "$log" "${apt[@]}" -qq -o APT::Status-Fd=1 "${install[@]}" ||
    install_failed "$log" "${missing[@]}"
  echo "Installed in $((SECONDS - start)) s" >&2
}

# Shows the install's whole log, then stops with the line that says what to install.
install_failed() {
  local log=$1
  shift
  cat "$log" >&2
  missing_packages "$@"
}

# Stops the script with one line that names the missing packages and how to install them.
missing_packages() {
  echo "$0 needs Debian packages that are not installed; as root, run:" \
    "apt-get install --no-install-recommends $*" >&2
  exit 1
}

# run_logged WHAT LOG COMMAND...: runs COMMAND with its output appended to LOG and, while it
# runs, a line on standard error at least every POMALUNE_PROGRESS_SECONDS, saying WHAT it
# does and how far it has come by the log's latest progress line. On a terminal each line
# takes the place of the one before, and the last is wiped at the end. Returns COMMAND's
# status.
run_logged() {
  local what=$1 log=$2
  shift 2
  local end=$'\n' wipe=""
  if [ -t 2 ]; then
    end=$'\e[K\r'
    wipe=$'\r\e[K'
  fi
  "$@" >>"$log" 2>&1 &
  local pid=$!
  (
    nap=""
    trap 'kill "$nap" 2>/dev/null; exit 0' TERM
    start=$SECONDS
    while :; do
      sleep "$POMALUNE_PROGRESS_SECONDS" &
      nap=$!
      wait "$nap"
      printf '  %s: %s%d s%s' "$what" "$(progress_of "$log")" $((SECONDS - start)) "$end" >&2
    done
  ) &
  local ticker=$! status=0
  wait "$pid" || status=$?
  kill "$ticker" 2>/dev/null || true
  wait "$ticker" 2>/dev/null || true
  printf '%s' "$wipe" >&2
  return "$status"
}

# How far a step has come by the latest progress line in its log, followed by ", ": apt's
# download and package status (its Status-Fd lines), or ninja's step count.
progress_of() {
  grep -a -E '^(dlstatus|pmstatus):|^\[[0-9]+/[0-9]+\] ' "$1" 2>/dev/null | tail -n 1 |
    awk -F: '
      /^dlstatus:/ { sub(/^Retrieving /, "", $4); printf "%s, %.0f %%, ", $4, $3; next }
      /^pmstatus:/ {
        m = $4
        for (i = 5; i <= NF; i++) m = m ":" $i
        printf "%.0f %%, %s, ", $3, tolower(substr(m, 1, 1)) substr(m, 2)
        next
      }
      match($0, /^\[[0-9]+\/[0-9]+\]/) {
        split(substr($0, 2, RLENGTH - 2), n, "/")
        printf "step %d of %d, ", n[1], n[2]
      }'
}

# build_preset PRESET WHAT [CONFIGURE_ARG...] [-- TARGET...]: configures and builds a preset,
# its build preset's targets or the ones given, with one line naming WHAT is built. The output
# goes to build/logs/PRESET.log, and what in it is not a progress line is shown if it fails.
build_preset() {
  local preset=$1 what=$2
  shift 2
  local configure=() targets=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    configure+=("$1")
    shift
  done
  [ $# -gt 0 ] && shift
  [ $# -gt 0 ] && targets=(--target "$@")
  local log=build/logs/$preset.log
  mkdir -p "${log%/*}"
  : >"$log"
  echo "Building $what (log: $log)" >&2
  if ! run_logged configuring "$log" cmake --preset "$preset" "${configure[@]}" ||
    ! run_logged building "$log" cmake --build --preset "$preset" "${targets[@]}"; then
    grep -a -v -E '^\[[0-9]+/[0-9]+\] |^-- ' "$log" >&2
    echo "building $what failed (log: $log)" >&2
    exit 1
  fi
}

# The browser build's configuration: the pictures its tests compare with are drawn by the
# screenshot tool of the game's own desktop build, which needs no test libraries.
POMALUNE_WEB_CONFIGURE=(-DPOMALUNE_NATIVE_BUILD="$PWD/build/game")

# Builds the libraries from Debian's source packages for WebAssembly, then the site,
# build/web/site/.
build_web_site() {
  scripts/source-libs wasm >/dev/null
  build_preset web "the game for the browser" "${POMALUNE_WEB_CONFIGURE[@]}" -- pomalune \
    pomalune_page
}

# The browser tests' npm packages, as tests/web/package-lock.json pins them, fetched with
# `npm ci` into build/browser-packages/ before anything is built, so that the tests themselves
# need no network; fetched again only when package.json or the lock file changes. A fetch
# that fails stops the script with one line: npm's error, and what to do about it.
fetch_browser_packages() {
  local dir=build/browser-packages from=tests/web
  if cmp -s "$from/package.json" "$dir/package.json" &&
    cmp -s "$from/package-lock.json" "$dir/fetched-lock.json"; then
    return 0
  fi
  rm -rf "$dir"
  mkdir -p "$dir"
  cp "$from/package.json" "$from/package-lock.json" "$dir/"
  local registry
  registry=$(cd "$dir" && npm config get registry 2>/dev/null) || registry="npm's registry"
  echo "Fetching the browser tests' npm packages from $registry (log: $dir/npm.log)" >&2
  if ! run_logged fetching "$dir/npm.log" npm ci --prefix "$dir" --no-audit --no-fund \
    --cache "$dir/npm-cache" --fetch-retries=1 --fetch-retry-mintimeout=1000; then
    local code reason hint
    # npm 9 starts its error lines with "npm ERR!", later ones with "npm error".
    code=$(sed -n -E 's/^npm (ERR!|error) code //p' "$dir/npm.log" | head -n 1)
    reason=$(sed -n -E 's/^npm (ERR!|error) .* failed, reason: //p' "$dir/npm.log" | head -n 1)
    case "$code" in
      SELF_SIGNED_CERT_IN_CHAIN | UNABLE_TO_GET_ISSUER_CERT* | UNABLE_TO_VERIFY_LEAF_SIGNATURE | \
        DEPTH_ZERO_SELF_SIGNED_CERT | CERT_*)
        hint="behind a proxy that intercepts TLS, give npm its certificate: npm config set cafile FILE" ;;
      ECONNREFUSED | ENOTFOUND | EAI_AGAIN | ETIMEDOUT | ECONNRESET | ENETUNREACH | EHOSTUNREACH)
        hint="check the network, and npm's registry and proxy settings (npm config list)" ;;
      E401 | E403) hint="check npm's credentials for that registry (npm config list)" ;;
      *) hint="see the log" ;;
    esac
    echo "npm could not fetch the browser tests' packages from $registry:" \
      "${code:-an error}${reason:+ ($reason)}; $hint (log: $dir/npm.log)" >&2
    exit 1
  fi
  cp "$from/package-lock.json" "$dir/fetched-lock.json"
}

# What the Windows build needs (scripts/windows): Debian's mingw-w64 cross-compiler, which
# also builds the libraries (scripts/source-libs windows), CMake, the font compiled in and
# python3 to make its zip; then wine to run its tests.
POMALUNE_WINDOWS_BUILD_PACKAGES=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64)
POMALUNE_WINDOWS_PACKAGES=(cmake ninja-build pkg-config fonts-liberation2 python3
  "${POMALUNE_WINDOWS_BUILD_PACKAGES[@]}")
POMALUNE_WINDOWS_TEST_PACKAGES=(wine wine64)

# What a release needs (scripts/release): what the package, the Windows zip and the site each
# need, git for the source tarball and xz to pack it.
POMALUNE_RELEASE_PACKAGES=(
  "${POMALUNE_RUN_PACKAGES[@]}" "${POMALUNE_PACKAGE_PACKAGES[@]}" "${POMALUNE_WINDOWS_PACKAGES[@]}"
  "${POMALUNE_WEB_PACKAGES[@]}" git xz-utils
)

# Sets and exports SOURCE_DATE_EPOCH, the time that a reproducible build dates its files by,
# unless it is set: the last commit's, or in a copy of the source without its history the
# newest release's date in NEWS, as Debian dates a package by its changelog.
export_source_date_epoch() {
  [ -n "${SOURCE_DATE_EPOCH:-}" ] && { export SOURCE_DATE_EPOCH; return 0; }
  if command -v git >/dev/null && git rev-parse --git-dir >/dev/null 2>&1; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
  else
    SOURCE_DATE_EPOCH=$(date -u -d "$(sed -n 's/^[0-9][^ ]* (\([0-9-]*\))$/\1/p' NEWS | head -n 1)" +%s)
  fi
  export SOURCE_DATE_EPOCH
}
