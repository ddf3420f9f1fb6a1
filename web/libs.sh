#!/usr/bin/env bash
# Builds the C libraries the browser build links, with emscripten, from Debian's own source
# packages (the emscripten ports would download). Run by scripts/web with PREFIX (where the
# libraries go) and WORK (a scratch folder); the hash of this file names the cache, so a changed
# recipe rebuilds from scratch.
set -euo pipefail
: "${PREFIX:?}" "${WORK:?}"
jobs=${JOBS:-4}
export NODE_PATH=/usr/share/nodejs
export EM_PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig"
export PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig"
export PKG_CONFIG_LIBDIR="$PREFIX/lib/pkgconfig"
export CFLAGS="-O2 -I$PREFIX/include"
export LDFLAGS="-L$PREFIX/lib"
mkdir -p "$PREFIX" "$WORK"
cd "$WORK"

# Each library's build talks to a log of its own, shown only when it fails.
log=/dev/null
step() {
  echo "web libs: $1"
  log=$WORK/$1.log
}
failed() {
  echo "web libs: $(basename "$log" .log) failed; the end of $log:" >&2
  tail -n 40 "$log" >&2
  exit 1
}

# Autotools packages whose config.sub predates the wasm32 target get the machine's own.
fresh_config_sub() {
  find "$1" -name config.sub -exec cp /usr/share/misc/config.sub {} \;
}

# The unpacked source folder of a Debian source package: apt-get source, or, where the mirror
# does not serve the Debian diff, the upstream (.orig) tarball alone, fetched by apt's own
# helper against the hash the source index gives.
source_of() {
  local pkg=$1 dir uri file size hash
  mkdir -p "src-$pkg"
  (cd "src-$pkg"
    if ! ls -d */ >/dev/null 2>&1 && ! apt-get source -qq "$pkg" >/dev/null 2>&1; then
      rm -rf ./*
      read -r uri file size hash < <(apt-get source --print-uris -qq "$pkg" | grep "\.orig\.tar\.")
      /usr/lib/apt/apt-helper download-file "${uri//\'/}" "$file" "$hash" >/dev/null
      tar xf "$file"
    fi)
  dir=$(cd "src-$pkg" && ls -d */ | head -1)
  echo "$WORK/src-$pkg/${dir%/}"
}

step zlib
src=$(source_of zlib)
(cd "$src" && emconfigure ./configure --static --prefix="$PREFIX" >/dev/null &&
  emmake make -j"$jobs" libz.a >/dev/null && emmake make install >/dev/null) >>"$log" 2>&1 || failed

step libpng
src=$(source_of libpng1.6)
(cd "$src" && CPPFLAGS="-I$PREFIX/include" emconfigure ./configure --host=wasm32-unknown-emscripten \
  --prefix="$PREFIX" --disable-shared --enable-static >/dev/null &&
  emmake make -j"$jobs" >/dev/null && emmake make install >/dev/null) >>"$log" 2>&1 || failed

step freetype
src=$(source_of freetype)
(cd "$src" && emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$PREFIX" \
  --disable-shared --enable-static --with-zlib=yes --with-png=no --with-harfbuzz=no \
  --with-bzip2=no --with-brotli=no >/dev/null &&
  emmake make -j"$jobs" >/dev/null && emmake make install >/dev/null) >>"$log" 2>&1 || failed

cat > "$WORK/cross.txt" <<CROSS
[binaries]
c = 'emcc'
cpp = 'em++'
ar = 'emar'
ranlib = 'emranlib'
pkgconfig = 'pkg-config'
[host_machine]
system = 'emscripten'
cpu_family = 'wasm32'
cpu = 'wasm32'
endian = 'little'
CROSS

step pixman
src=$(source_of pixman)
(cd "$src" && rm -rf build-em && meson setup build-em --cross-file "$WORK/cross.txt" \
  --prefix="$PREFIX" --libdir=lib --default-library=static --buildtype=release \
  -Dtests=disabled -Dgtk=disabled -Dlibpng=disabled -Dopenmp=disabled -Dloongson-mmi=disabled \
  -Dmmx=disabled -Dsse2=disabled -Dssse3=disabled -Dvmx=disabled -Darm-simd=disabled \
  -Dneon=disabled -Da64-neon=disabled -Diwmmxt=disabled -Dmips-dspr2=disabled \
  -Dgnu-inline-asm=disabled -Dtls=disabled -Dtimers=false >/dev/null &&
  ninja -C build-em -j"$jobs" >/dev/null && ninja -C build-em install >/dev/null) >>"$log" 2>&1 || failed

step cairo
src=$(source_of cairo)
# Debian's patches touch configure.ac and some Makefile.am (for its own autoreconf, of another
# automake than this machine's): the generated files are dated with them, so that make keeps
# upstream's; the patches to the C sources apply.
fresh_config_sub "$src"
(cd "$src" && find . \( -name Makefile.in -o -name aclocal.m4 -o -name configure \
  -o -name config.h.in \) -exec touch -r configure.ac {} + &&
  ax_cv_c_float_words_bigendian=no emconfigure ./configure \
  --host=wasm32-unknown-emscripten --prefix="$PREFIX" --disable-shared --enable-static \
  --enable-png --enable-ft --disable-fc --disable-xlib --disable-xcb --disable-xlib-xrender \
  --disable-gobject --disable-svg --disable-pdf --disable-ps --disable-script \
  --disable-interpreter --disable-trace --disable-gtk-doc --disable-valgrind \
  --disable-full-testing --disable-glesv2 --disable-gl --disable-egl --disable-glx \
  --disable-wgl --disable-quartz --disable-win32 --disable-directfb --disable-symbol-lookup \
  --without-x >/dev/null &&
  emmake make -j"$jobs" -C src >/dev/null && emmake make -C src install >/dev/null) >>"$log" 2>&1 || failed

step SDL2
src=$(source_of libsdl2)
(cd "$src" && rm -rf build-em && emcmake cmake -S . -B build-em -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$PREFIX" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_PTHREADS=OFF >/dev/null && cmake --build build-em -j"$jobs" >/dev/null &&
  cmake --install build-em >/dev/null) >>"$log" 2>&1 || failed

step libogg
src=$(source_of libogg)
fresh_config_sub "$src"
(cd "$src" && emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$PREFIX" \
  --disable-shared --enable-static >/dev/null && emmake make -j"$jobs" >/dev/null &&
  emmake make install >/dev/null) >>"$log" 2>&1 || failed

step libvorbis
src=$(source_of libvorbis)
fresh_config_sub "$src"
(cd "$src" && emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$PREFIX" \
  --disable-shared --enable-static --disable-oggtest --disable-docs --disable-examples \
  >/dev/null && emmake make -j"$jobs" -C lib >/dev/null && emmake make -C lib install >/dev/null &&
  emmake make -C include install >/dev/null &&
  emmake make install-pkgconfigDATA install-data-am >/dev/null) >>"$log" 2>&1 || failed

step pugixml
src=$(source_of pugixml)
(cd "$src" && em++ -O2 -c src/pugixml.cpp -o pugixml.o && emar rcs "$PREFIX/lib/libpugixml.a" pugixml.o &&
  cp src/pugixml.hpp src/pugiconfig.hpp "$PREFIX/include/") >>"$log" 2>&1 || failed

# Header-only libraries: the same headers the native build uses.
step headers
cp -r /usr/include/toml++ /usr/include/CLI "$PREFIX/include/"
echo "web libs: done"
