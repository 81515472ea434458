# `scripts/test debian13`: the README's test command, then the browser build's tests, in a
# fresh minbase root of another Debian release, made with mmdebstrap from the machine's own
# mirrors with the suite name changed, as a new user of that release would run them.

# What the host needs to make and enter the root: mmdebstrap and the archive's keys, git to
# clone the checkout, and unshare and findmnt.
POMALUNE_ROOT_PACKAGES=(mmdebstrap debian-archive-keyring git util-linux mount)

# test_in_release_root SUITE NAME: makes the root of the Debian release SUITE in
# build/NAME/root/, clones the checkout into it and runs `scripts/test` and `scripts/test web`
# there as root. The packages it downloads are kept in build/NAME/cache/, and the sources and
# the npm packages that the scripts fetch in build/NAME/keep/, for the next run; the logs of
# its builds go to build/NAME/logs/. /proc, /dev, /dev/shm and /sys are mounted only in a
# mount and process namespace of the run's own, so that whatever way it ends, the kernel
# unmounts them and ends every process left inside; the root is deleted after. A failure ends
# in one line that names the step.
test_in_release_root() {
  local suite=$1 name=$2
  local dir=$PWD/build/$name
  local root=$dir/root cache=$dir/cache keep=$dir/keep logs=$dir/logs
  [ "$(id -u)" -eq 0 ] || {
    echo "scripts/test $name makes and enters a root of its own: run it as root" >&2
    exit 1
  }
  install_missing "${POMALUNE_ROOT_PACKAGES[@]}"
  source scripts/lib/apt_sources.sh
  remove_release_root "$root"
  mkdir -p "$cache" "$keep" "$logs"
  trap 'remove_release_root "'"$root"'"' EXIT

  local sources=$dir/sources
  mkdir -p "$sources"
  if ! write_release_sources deb "$(release_codename)" "$suite" "$sources/mirror.list" \
    "$sources/mirror.sources"; then
    echo "no Debian $(release_codename) mirror in /etc/apt/sources.list or" \
      "/etc/apt/sources.list.d to make the $suite root from" >&2
    exit 1
  fi
  local mirrors=() f
  for f in "$sources/mirror.list" "$sources/mirror.sources"; do [ -s "$f" ] && mirrors+=("$f"); done
  # The certificates the machine trusts besides Debian's go in before ca-certificates is
  # configured, so that npm reaches its registry as it does here.
  local log=$logs/mmdebstrap.log
  echo "Making a Debian $suite root in $root (log: $log)" >&2
  local start=$SECONDS
  if ! run_logged "making the root" "$log" mmdebstrap --variant=minbase \
    --include=ca-certificates,git --skip=download/empty --skip=essential/unlink \
    --setup-hook='mkdir -p "$1"/var/cache/apt/archives "$1"/usr/local/share/ca-certificates' \
    --setup-hook="sync-in $cache /var/cache/apt/archives" \
    --setup-hook='cp -r /usr/local/share/ca-certificates/. "$1"/usr/local/share/ca-certificates/ 2>/dev/null || true' \
    --customize-hook="sync-out /var/cache/apt/archives $cache" \
    "$suite" "$root" "${mirrors[@]}"; then
    echo "mmdebstrap could not make the $suite root: $(grep -a -E '^E: ' "$log" | head -n 1)" \
      "(log: $log)" >&2
    exit 1
  fi
  echo "Made the root in $((SECONDS - start)) s" >&2
  cp /etc/resolv.conf "$root/etc/resolv.conf"

  local src=$root/src/pomalune
  if ! git clone -q --no-hardlinks "$PWD" "$src" >"$logs/clone.log" 2>&1; then
    echo "git could not clone the checkout into the root: $(tail -n 1 "$logs/clone.log")" >&2
    exit 1
  fi
  mkdir -p "$src/build/source-libs"
  [ -d "$keep/source-libs-src" ] && cp -a "$keep/source-libs-src" "$src/build/source-libs/src"
  [ -d "$keep/browser-packages" ] && cp -a "$keep/browser-packages" "$src/build/browser-packages"

  # What the commands inside see of the environment: a plain one, with the proxy and the
  # certificate settings that reach the network from here, and the build's parallelism.
  local envs=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
    LANG=C.UTF-8 TERM=dumb) v
  for v in $(compgen -e); do
    case "$v" in
      *_proxy | *_PROXY | NODE_EXTRA_CA_CERTS | CMAKE_BUILD_PARALLEL_LEVEL | CI) envs+=("$v=${!v}") ;;
    esac
  done
  # In the background, so that a signal to this script ends the session at once: unshare
  # ignores the polite ones while it waits, and dying it takes the session's first process,
  # and so the whole namespace, with it.
  unshare --mount --pid --fork --kill-child --propagation private \
    bash -c "$(declare -f release_root_session)"'; release_root_session "$@"' _ \
    "$root" "$cache" "$suite" "$name" "${envs[@]}" &
  local session=$! status=0
  trap 'kill -KILL '"$session"' 2>/dev/null' INT TERM
  wait "$session" || status=$?
  trap - INT TERM
  if [ "$status" -gt 128 ]; then
    echo "the $suite root's session was ended by signal $((status - 128))" >&2
  fi

  # The logs and what the next run can reuse, whatever the outcome.
  cp -a "$src/build/logs/." "$logs/" 2>/dev/null || true
  local d
  for d in source-libs/src browser-packages; do
    [ -d "$src/build/$d" ] && { rm -rf "$keep/${d//\//-}"; cp -a "$src/build/$d" "$keep/${d//\//-}"; }
  done
  [ "$status" -eq 0 ] || exit "$status"
}

# release_root_session ROOT CACHE SUITE NAME ENV...: inside the run's own namespaces, mounts what
# Xvfb and Chromium need and the package cache, then runs the two test commands in the root.
# Its own lines name what failed.
release_root_session() {
  local root=$1 cache=$2 suite=$3 name=$4
  shift 4
  set -e
  # The first process of a namespace gets no signal it does not handle.
  trap 'exit 130' INT
  trap 'exit 143' TERM
  mounted() {
    local what=$1
    shift
    mount "$@" 2>/dev/null || { echo "cannot mount $what in the $suite root" >&2; exit 1; }
  }
  mounted /proc -t proc proc "$root/proc"
  mounted /dev --bind /dev "$root/dev"
  mounted /dev/pts --bind /dev/pts "$root/dev/pts"
  mounted /dev/shm -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$root/dev/shm"
  mounted /sys -t sysfs -o ro,nosuid,nodev,noexec sysfs "$root/sys"
  mounted "apt's package cache" --bind "$cache" "$root/var/cache/apt/archives"
  local command
  for command in "scripts/test" "scripts/test web"; do
    echo "In the $suite root: $command" >&2
    local start=$SECONDS
    if ! chroot "$root" /usr/bin/env -i "$@" bash -c "cd /src/pomalune && $command" </dev/null; then
      echo "in the $suite root, $command failed (its logs: build/$name/logs/)" >&2
      exit 1
    fi
    echo "In the $suite root: $command passed in $((SECONDS - start)) s" >&2
  done
}

# Deletes a root left by an earlier run, after making sure that nothing is mounted in it, so
# that the deletion cannot reach into the machine's own /dev or /proc.
remove_release_root() {
  local root=$1
  [ -e "$root" ] || return 0
  if findmnt -rn -o TARGET | grep -q -F "$root/"; then
    echo "something is still mounted in $root: unmount it first (findmnt | grep $root)" >&2
    return 1
  fi
  rm -rf --one-file-system "$root"
}
