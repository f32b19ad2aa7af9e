# Shared by scripts/run, scripts/test and scripts/test-windows: installs the Debian packages
# the build needs, asking apt-get only for those that are missing.

pennyvale_install_packages() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local apt=(env DEBIAN_FRONTEND=noninteractive apt-get)
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
      apt=(sudo env DEBIAN_FRONTEND=noninteractive apt-get)
    else
      echo "These packages are missing. Please run, as root:" >&2
      echo "  apt-get install -y ${missing[*]}" >&2
      return 1
    fi
  fi
  "${apt[@]}" update -qq && "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
}

PENNYVALE_BUILD_PACKAGES=(
  cmake ninja-build g++ ccache pkg-config
  qt6-base-dev qt6-svg-dev libqt6svg6 libgl-dev
  libcurl4-openssl-dev nlohmann-json3-dev libhowardhinnant-date-dev
)
PENNYVALE_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libssl-dev openssl python3
  libsimdjson-dev poppler-utils
)
# Packing the .deb and checking it.
PENNYVALE_PACKAGE_PACKAGES=(dpkg-dev desktop-file-utils appstream file)

# Compiler cache hits across clones in other folders: paths below the tree count as relative.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PENNYVALE_ROOT}" CCACHE_NOHASHDIR=1

# Configures (once) and builds one preset of CMakePresets.json in its build folder.
pennyvale_build() {
  local preset=$1 dir=$2
  if [ ! -f "$dir/build.ninja" ]; then
    (cd "$PENNYVALE_ROOT" && cmake --preset "$preset") || return 1
  fi
  cmake --build "$dir" --parallel "$(nproc)"
}

# Runs a command (tests) in a sandbox: it never touches the user's own settings, data or cache,
# and windows go to the offscreen platform.
pennyvale_sandboxed() (
  sandbox=$(mktemp -d)
  trap 'rm -rf "$sandbox"' EXIT
  mkdir -p -m 0700 "$sandbox/runtime" "$sandbox/home"
  export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$sandbox/runtime" HOME="$sandbox/home"
  export XDG_CONFIG_HOME="$sandbox/config" XDG_DATA_HOME="$sandbox/data" XDG_CACHE_HOME="$sandbox/cache"
  "$@"
)
