# Shared by scripts/test-windows and scripts/package-windows: where the Windows libraries are,
# and how the Windows program gets the DLLs and Qt plugins it needs beside it.

# The folder of the MinGW builds of Qt and libcurl: PENNYVALE_MINGW_DEPS, or the shared tarball
# unpacked into build-windows/deps (unpacked there from ../shared/mingw when it lies beside the
# tree). Prints nothing when there is none, or when PENNYVALE_WINDOWS_CORE_ONLY=1.
pennyvale_mingw_deps() {
  [ "${PENNYVALE_WINDOWS_CORE_ONLY:-}" = 1 ] && return 0
  local tarball="$PENNYVALE_ROOT/../shared/mingw/pennyvale-mingw-deps.tar.xz"
  if [ -z "${PENNYVALE_MINGW_DEPS:-}" ] && [ ! -d "$PENNYVALE_ROOT/build-windows/deps" ] && [ -f "$tarball" ]; then
    mkdir -p "$PENNYVALE_ROOT/build-windows/deps"
    tar -xJf "$tarball" -C "$PENNYVALE_ROOT/build-windows/deps" >&2
  fi
  local candidate
  for candidate in "${PENNYVALE_MINGW_DEPS:-}" "$PENNYVALE_ROOT/build-windows/deps" \
    "$PENNYVALE_ROOT/build-windows/deps/pennyvale-mingw"; do
    if [ -n "$candidate" ] && [ -x "$candidate/qt6/bin/qt-cmake" ] && [ -d "$candidate/curl" ]; then
      (cd "$candidate" && pwd)
      return 0
    fi
  done
}

# Copies into FOLDER every DLL that the executables and plugins there need from the Qt, curl
# and MinGW folders (following their own needs), and the Qt plugins the program loads; with
# "tests" also the platforms the tests run on (offscreen, minimal).
pennyvale_windows_deploy() {
  local folder=$1 deps=$2 for=${3:-program}
  local plugins="$deps/qt6/plugins"
  local wanted=(platforms/qwindows.dll styles/qwindowsvistastyle.dll imageformats/qsvg.dll
    imageformats/qico.dll imageformats/qgif.dll imageformats/qjpeg.dll iconengines/qsvgicon.dll)
  [ "$for" = tests ] && wanted+=(platforms/qoffscreen.dll platforms/qminimal.dll)
  local kind
  for kind in "${wanted[@]}"; do
    mkdir -p "$folder/$(dirname "$kind")"
    cp -u "$plugins/$kind" "$folder/$kind"
  done
  local search=("$deps/qt6/bin" "$deps/curl/bin" /usr/lib/gcc/x86_64-w64-mingw32/12-posix
    /usr/x86_64-w64-mingw32/lib)
  local queue=() seen=" " file dll dir
  while IFS= read -r file; do queue+=("$file"); done < <(find "$folder" -name '*.exe' -o -name '*.dll')
  while [ ${#queue[@]} -gt 0 ]; do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    for dll in $(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
      case "$seen" in *" $dll "*) continue ;; esac
      seen="$seen$dll "
      for dir in "${search[@]}"; do
        if [ -f "$dir/$dll" ]; then
          cp -u "$dir/$dll" "$folder/$dll"
          queue+=("$folder/$dll")
          break
        fi
      done
    done
  done
}

# A private Wine profile, made on first use, so that runs never touch the user's own.
pennyvale_wine_prefix() {
  export WINEPREFIX=$1
  export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    DISPLAY= wineboot --init >/dev/null 2>&1 || true
    wineserver -w
  fi
}
