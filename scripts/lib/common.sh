# Shared by the commands in scripts/: set-up, build, Wine.
# shellcheck shell=bash
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD=$ROOT/build

log() { printf '[%s] %s\n' "$(basename "$0")" "$*" >&2; }

# Installs what is missing and builds the third-party cache.
prepare_machine() {
  VARNOLITH_DEPS_CACHE=$(bash "$ROOT/scripts/setup.sh" | tail -n 1)
  export VARNOLITH_DEPS_CACHE
}

# Builds every target (no argument) or the named ones only.
build_all() {
  cd "$ROOT"
  if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    cmake --preset mingw >/dev/null
  fi
  if [ "$#" -gt 0 ]; then
    cmake --build --preset mingw -j "$(nproc)" --target "$@"
  else
    cmake --build --preset mingw -j "$(nproc)"
  fi
}

# The Wine environment the tests get too, from its one file.
wine_env() {
  local line
  while IFS= read -r line || [ -n "$line" ]; do
    [[ $line =~ ^[A-Z_][A-Z0-9_]*= ]] || continue
    export "${line?}"
  done <"$ROOT/cmake/wine.env"
  case $WINEPREFIX in
    /*) ;;
    *) export WINEPREFIX=$BUILD/$WINEPREFIX ;;
  esac
}

# A persistent server first, then wineboot with every stream on /dev/null:
# otherwise Wine's helper processes inherit the caller's pipes and whoever
# reads them (CTest) waits forever.
wine_start() {
  wine_env
  mkdir -p "$WINEPREFIX"
  # An already running server for this prefix is fine.
  wineserver -p </dev/null >/dev/null 2>&1 || true
  wineboot -u </dev/null >/dev/null 2>&1
  # Headless: the null graphics driver; a crash ends the process, no dialog.
  # A new prefix booted without it, and the processes of that boot (the
  # desktop) would keep no windows: boot once more with it.
  if ! grep -qs '^"Graphics"="null"' "$WINEPREFIX/user.reg"; then
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f </dev/null >/dev/null 2>&1
    wineserver -k </dev/null >/dev/null 2>&1 || true
    wineserver -w </dev/null >/dev/null 2>&1 || true
    wineserver -p </dev/null >/dev/null 2>&1 || true
    wineboot -u </dev/null >/dev/null 2>&1
  fi
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    </dev/null >/dev/null 2>&1
  link_cjk_font
  install_wine_fonts
  wait_for_boot
}

# Wine draws the symbols of its caption buttons with Marlett, one of its own
# fonts (Debian's fonts-wine, which the set-up installs); this Wine reads
# fonts from the prefix's Fonts folder, so the font goes there.
WINE_FONTS=/usr/share/wine/fonts
install_wine_fonts() {
  local fonts=$WINEPREFIX/drive_c/windows/Fonts f
  [ -d "$fonts" ] || return 0
  for f in marlett.ttf; do
    if [ -f "$WINE_FONTS/$f" ] && [ ! -f "$fonts/$f" ]; then
      cp "$WINE_FONTS/$f" "$fonts/$f"
    fi
  done
}

# The framework draws with Tahoma, which has no Chinese glyphs: the prefix
# links it to the CJK font the set-up installs. A new link takes effect
# when the server starts again.
CJK_FONT_LINK='wqy-microhei.ttc,WenQuanYi Micro Hei'
link_cjk_font() {
  if grep -qs 'wqy-microhei.ttc,WenQuanYi' "$WINEPREFIX/system.reg"; then
    return
  fi
  wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
    /v Tahoma /t REG_MULTI_SZ /d "$CJK_FONT_LINK" /f </dev/null >/dev/null 2>&1
  wineserver -k </dev/null >/dev/null 2>&1 || true
  wineserver -w </dev/null >/dev/null 2>&1 || true
  wineserver -p </dev/null >/dev/null 2>&1 || true
  wineboot -u </dev/null >/dev/null 2>&1
}

# wineboot returns before its services settle; a trivial command proves the
# prefix answers.
wait_for_boot() {
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

wine_stop() {
  wine_env
  wineserver -k </dev/null >/dev/null 2>&1 || true
}
