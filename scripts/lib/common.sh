# Shared by the scripts: the Debian packages the project needs, installed when missing.

# What building, running, testing and packaging need; the last lines run the game under
# valgrind, and check and pack the installed game.
POMALUNE_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libfreetype-dev libspng-dev fonts-liberation2
  googletest libgtest-dev libbenchmark-dev
  xvfb xauth xdotool imagemagick libx11-dev
  valgrind
  desktop-file-utils appstream man-db file dpkg-dev x11-utils
)

# Installs the packages of the given list that are not installed yet.
install_missing() {
  local missing=()
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}" >&2
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >&2
}

# Configures and builds one preset.
build_preset() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1"
}
