# Shared by the scripts: the Debian packages the project needs, installed when missing.

# What building and running the game needs (scripts/run): the toolchain, the libraries the
# game links and the font compiled into it.
POMALUNE_RUN_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libfreetype-dev libspng-dev libx11-dev libxext-dev fonts-liberation2
)

# What making the .deb needs besides (scripts/package): dpkg-buildflags and dpkg-shlibdeps,
# and file, with which CPack finds the programs to look at.
POMALUNE_PACKAGE_PACKAGES=(dpkg-dev file)

# What the tests and benchmarks need besides: GoogleTest and Google Benchmark; X servers and
# the tools that drive and look at real windows; valgrind; the validators of the installed
# game and of the package.
POMALUNE_TEST_PACKAGES=(
  googletest libgtest-dev libbenchmark-dev
  xvfb xauth xdotool imagemagick x11-utils
  valgrind
  desktop-file-utils appstream man-db lintian
  "${POMALUNE_PACKAGE_PACKAGES[@]}"
)

# What the browser build needs besides (scripts/web): Debian's emscripten and tl::expected,
# GoogleTest's sources for the WebAssembly tests, and python3 to serve the site; then
# Chromium and npm for the browser tests. Builds of nodejs that carry npm themselves need
# no npm package.
POMALUNE_WEB_PACKAGES=(emscripten libexpected-dev nodejs googletest python3)
POMALUNE_BROWSER_PACKAGES=(chromium)
command -v npm >/dev/null || POMALUNE_BROWSER_PACKAGES+=(npm)

# Everything that building every target and running every test needs (scripts/test).
POMALUNE_PACKAGES=("${POMALUNE_RUN_PACKAGES[@]}" "${POMALUNE_TEST_PACKAGES[@]}"
  "${POMALUNE_WEB_PACKAGES[@]}" "${POMALUNE_BROWSER_PACKAGES[@]}")

# Installs the packages of the given list that are not installed yet: as root, or through
# sudo. When neither can, stops with one line that says what to install, and status 1.
install_missing() {
  local missing=() p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  # sudo runs its command in a clean environment, so the setting goes in through env.
  local as_root=(env DEBIAN_FRONTEND=noninteractive)
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || missing_packages "${missing[@]}"
    as_root=(sudo "${as_root[@]}")
  fi
  echo "Installing: ${missing[*]}" >&2
  local apt=(apt-get -o DPkg::Lock::Timeout=600 -qq)
  "${as_root[@]}" "${apt[@]}" update >&2 &&
    "${as_root[@]}" "${apt[@]}" install -y --no-install-recommends "${missing[@]}" >&2 ||
    missing_packages "${missing[@]}"
}

# Stops the script with one line that names the missing packages and how to install them.
missing_packages() {
  echo "$0 needs Debian packages that are not installed; as root, run:" \
    "apt-get install --no-install-recommends $*" >&2
  exit 1
}

# Configures and builds one preset.
build_preset() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1"
}

# Builds the libraries from Debian's source packages for WebAssembly, then the site,
# build/web/site/.
build_web_site() {
  scripts/source-libs wasm >/dev/null
  cmake --preset web >/dev/null
  cmake --build --preset web --target pomalune pomalune_page
}

# What the Windows build needs (scripts/windows): Debian's mingw-w64 cross-compiler, which
# also builds the libraries (scripts/source-libs windows), CMake, the font compiled in and
# python3 to make its zip; then wine to run its tests.
POMALUNE_WINDOWS_BUILD_PACKAGES=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64)
POMALUNE_WINDOWS_PACKAGES=(cmake ninja-build pkg-config fonts-liberation2 python3
  "${POMALUNE_WINDOWS_BUILD_PACKAGES[@]}")
POMALUNE_WINDOWS_TEST_PACKAGES=(wine wine64)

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
