#!/usr/bin/env bash
# Prepares a Debian bookworm machine for building and testing: Debian packages
# (MinGW-w64, Wine with its 32-bit half, CMake, ...) and the MinGW builds of
# OpenSSL libcrypto, zlib and minizip, made from Debian's source packages into a
# cache outside the work tree. Safe to run again: it only does what is missing.
#
# Environment:
#   VARNOLITH_DEPS_CACHE  cache folder (default ~/.cache/varnolith-deps)
set -euo pipefail

CACHE=${VARNOLITH_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/varnolith-deps}
CROSS=i686-w64-mingw32
JOBS=$(nproc 2>/dev/null || echo 4)

log() { printf '[setup] %s\n' "$*" >&2; }

# Runs a build step with its output kept in a log, shown only on failure.
quiet() {
  local logfile=$1; shift
  if ! "$@" >>"$logfile" 2>&1; then
    tail -n 40 "$logfile" >&2
    log "failed: $*"
    return 1
  fi
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

PACKAGES=(
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686
  gcc-mingw-w64-x86-64-posix
  libz-mingw-w64-dev
  wine wine64 wine32:i386
  cmake ninja-build make perl python3 openssl
  googletest
  xvfb xauth
  # Real pointer input for the live tests on the virtual display.
  xdotool
  # Chinese texts of the windows drawn as text in the screenshots.
  fonts-wqy-microhei
  # Wine's own fonts: Marlett draws the symbols of the caption buttons.
  fonts-wine
  dpkg-dev patch xz-utils ca-certificates file unzip zip
)

missing_packages() {
  local p
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || echo "$p"
  done
}

install_packages() {
  local missing
  missing=$(missing_packages)
  [ -z "$missing" ] && return 0
  log "installing: $(echo $missing)"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    as_root dpkg --add-architecture i386
  fi
  as_root apt-get update -qq
  # shellcheck disable=SC2086
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing >/dev/null
}

# apt-get source needs deb-src entries; copy the Debian deb entries already
# configured (same mirror, same keyring) with their type changed. No mirror is
# ever made up here: without a configured Debian deb entry, say so and stop.
SRC_LIST=/etc/apt/sources.list.d/varnolith-deb-src.list
SRC_DEB822=/etc/apt/sources.list.d/varnolith-deb-src.sources
ensure_deb_src() {
  [ -f "$SRC_LIST" ] || [ -f "$SRC_DEB822" ] && return 0
  local list deb822 f
  list=$(mktemp); deb822=$(mktemp)
  cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    grep -E '^deb[[:space:]]' | grep -i debian | sed -E 's/^deb[[:space:]]/deb-src /' | sort -u > "$list" || true
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$SRC_DEB822" ] || continue
    awk 'BEGIN{RS="";ORS="\n\n"}
      /(^|\n)Types:[^\n]*deb/ && /(^|\n)URIs:[^\n]*debian/ {
        sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f" >> "$deb822"
  done
  if [ ! -s "$list" ] && [ ! -s "$deb822" ]; then
    rm -f "$list" "$deb822"
    log "no Debian package source is configured: apt-get source needs a 'deb' entry for Debian"
    log "bookworm (main) in /etc/apt/sources.list or /etc/apt/sources.list.d/ (a .list line or a"
    log ".sources stanza), from which the matching 'deb-src' entry is made; add it and run again"
    exit 1
  fi
  [ -s "$list" ] && as_root cp "$list" "$SRC_LIST"
  [ -s "$deb822" ] && as_root cp "$deb822" "$SRC_DEB822"
  rm -f "$list" "$deb822"
  as_root apt-get update -qq
}

# Downloads and unpacks the first source version of $1 that the mirror has
# whole; prints "<version> <folder>".
fetch_source() {
  local pkg=$1 work=$2 v
  ensure_deb_src
  mkdir -p "$work"
  for v in $(apt-cache showsrc "$pkg" | awk '/^Version:/{print $2}' | sort -Vr -u); do
    rm -rf "$work"/*
    if (cd "$work" && apt-get source -qq --download-only "$pkg=$v" >/dev/null 2>&1); then
      local dsc
      dsc=$(ls "$work"/*.dsc | head -n1)
      (cd "$work" && dpkg-source -x --no-check "$dsc" src >/dev/null)
      echo "$v $work/src"
      return 0
    fi
    log "source $pkg $v not downloadable, trying the next"
  done
  log "no source version of $pkg could be downloaded"
  return 1
}

# libcrypto with its assembly (SHA-256 and MD5 at the hardware's speed for the
# signature check). Debian's pic.patch makes the x86 perlasm emit ELF
# GOT-relative code that COFF cannot hold, so it is taken back out first. The
# flavour is part of the cache key: a cache made before it builds again, and
# builds of the old flavour keep theirs beside it.
OPENSSL_FLAVOUR=asm
OPENSSL_LINK=openssl-$OPENSSL_FLAVOUR
build_openssl() {
  [ -f "$CACHE/$OPENSSL_LINK/.done" ] && return 0
  local work out ver dir
  work=$(mktemp -d)
  read -r ver dir < <(fetch_source openssl "$work") || true
  [ -n "${ver:-}" ] || exit 1
  out="$CACHE/openssl-${ver//[:\/]/_}-$OPENSSL_FLAVOUR"
  log "building libcrypto $ver ($OPENSSL_FLAVOUR) for MinGW into $out"
  rm -rf "$out"
  (
    cd "$dir"
    if [ -f debian/patches/pic.patch ]; then
      quiet "$work/build.log" patch -R -p1 -i debian/patches/pic.patch
    fi
    quiet "$work/build.log" ./Configure mingw no-shared no-tests no-module \
      --cross-compile-prefix=$CROSS- --prefix="$out" --libdir=lib CC=gcc-posix
    quiet "$work/build.log" make -j"$JOBS" build_libs
    quiet "$work/build.log" make install_dev
  )
  rm -rf "$work"
  check_openssl_assembly "$out/lib/libcrypto.a"
  ln -sfn "$(basename "$out")" "$CACHE/$OPENSSL_LINK"
  touch "$out/.done"
}

# The block functions must come from the assembly objects, not the C fallback
# that a silently dropped assembly build would leave.
check_openssl_assembly() {
  local library=$1 symbol member
  for symbol in _sha256_block_data_order:sha256-586 _ossl_md5_block_asm_data_order:md5-586; do
    member=$($CROSS-nm -A --defined-only "$library" 2>/dev/null |
      awk -v s="${symbol%%:*}" '$NF == s && $(NF-1) == "T" { print $1 }')
    case "$member" in
      *"${symbol#*:}"*) ;;
      *)
        log "libcrypto was built without its assembly: ${symbol%%:*} is not defined by the" \
          "${symbol#*:} object (found in: ${member:-no object}); see $library"
        exit 1
        ;;
    esac
  done
}

# zlib and its minizip contribution, from one download of Debian's zlib source.
build_zlib_libraries() {
  [ -f "$CACHE/minizip/.done" ] && [ -f "$CACHE/zlib/.done" ] && return 0
  local work ver dir
  work=$(mktemp -d)
  read -r ver dir < <(fetch_source zlib "$work") || true
  [ -n "${ver:-}" ] || exit 1
  [ -f "$CACHE/minizip/.done" ] || build_minizip "$ver" "$dir" "$work"
  [ -f "$CACHE/zlib/.done" ] || build_zlib "$ver" "$dir" "$work"
  rm -rf "$work"
}

# Compiles the named C files of the current folder into one static library;
# the objects go to $work. compile_library <library> "<flags>" <names...>
compile_library() {
  local library=$1 flags=$2 f objects=()
  shift 2
  for f in "$@"; do
    # shellcheck disable=SC2086
    quiet "$work/build.log" $CROSS-gcc-posix $flags -c "$f.c" -o "$work/$f.o"
    objects+=("$work/$f.o")
  done
  $CROSS-ar rcs "$library" "${objects[@]}"
}

build_minizip() {
  local ver=$1 dir=$2 work=$3 out
  out="$CACHE/minizip-${ver//[:\/]/_}"
  log "building minizip $ver for MinGW into $out"
  mkdir -p "$out/lib" "$out/include/minizip"
  (
    cd "$dir/contrib/minizip"
    compile_library "$out/lib/libminizip.a" "-O2" zip ioapi iowin32
    cp zip.h ioapi.h iowin32.h "$out/include/minizip/"
  )
  ln -sfn "$(basename "$out")" "$CACHE/minizip"
  touch "$out/.done"
}

# zlib itself, built here rather than taken from Debian's MinGW package:
# deflate's match loop compares two bytes at a time (UNALIGNED_OK, fine on
# x86; strict aliasing off for it), which makes the library's archives about
# a tenth faster to write.
build_zlib() {
  local ver=$1 dir=$2 work=$3 out
  out="$CACHE/zlib-${ver//[:\/]/_}"
  log "building zlib $ver for MinGW into $out"
  mkdir -p "$out/lib" "$out/include"
  (
    cd "$dir"
    compile_library "$out/lib/libz.a" "-O2 -DUNALIGNED_OK -fno-strict-aliasing" adler32 compress crc32 deflate \
      gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil
    cp zlib.h zconf.h "$out/include/"
  )
  ln -sfn "$(basename "$out")" "$CACHE/zlib"
  touch "$out/.done"
}

main() {
  install_packages
  mkdir -p "$CACHE"
  build_openssl
  build_zlib_libraries
  echo "$CACHE"
}

main "$@"
