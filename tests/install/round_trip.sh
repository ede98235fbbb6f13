#!/usr/bin/env bash
# The install round trip a user makes: install the built library into a
# prefix of its own, move the installed tree elsewhere (both the pkg-config
# file and the CMake package must follow it), build examples/first_chart.c
# against it once with pkg-config and once with find_package, run both, and
# compare the charts they write with the one the build's own example program
# writes. Also checks that the installed library is stripped, keeps its
# soname, and has its debug information in a separate file it links to.
#
# Arguments: build folder, source folder, C compiler, compile and link flags
# for the programs (the sanitizer flags in a sanitizer build, whose library
# needs their runtime), CMake generator, library soname, library file name.
set -euo pipefail

build=$1 source=$2 cc=$3 flags=$4 generator=$5 soname=$6 libfile=$7
work=$(mktemp -d "${TMPDIR:-/tmp}/zudori-install.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() { echo "FAILED: $*" >&2; exit 1; }

# Fonts as every test sees them: only those kept with the tests.
export FONTPATH="$source/tests/fixtures/fonts"
export FONTCONFIG_FILE="$build/tests/fonts.conf"

cmake --install "$build" --prefix "$work/install" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "cmake --install"; }
mv "$work/install" "$work/moved"
prefix=$work/moved
lib=$(dirname "$(find "$prefix" -name "$libfile" -type f)")
[ -n "$lib" ] && [ -f "$lib/$libfile" ] || fail "$libfile not installed"

# The library: stripped, the soname kept, the debug information beside it.
sections=$(readelf -S --wide "$lib/$libfile")
grep -q '\.debug_info' <<<"$sections" && fail "the installed library has debug information"
grep -q '\.symtab' <<<"$sections" && fail "the installed library has a symbol table"
readelf -d "$lib/$libfile" | grep -q "Library soname: \[$soname\]" || fail "soname is not $soname"
[ "$(readlink "$lib/$soname")" = "$libfile" ] || fail "$soname does not link to $libfile"
[ "$(readlink "$lib/libzudori.so")" = "$soname" ] || fail "libzudori.so does not link to $soname"
readelf -p .gnu_debuglink "$lib/$libfile" | grep -q "$libfile.debug" ||
  fail "the installed library does not name $libfile.debug"
readelf -S --wide "$lib/.debug/$libfile.debug" | grep -q '\.debug_info' ||
  fail "$lib/.debug/$libfile.debug holds no debug information"
built_size=$(stat -c %s "$build/$libfile")
installed_size=$(stat -c %s "$lib/$libfile")
[ "$installed_size" -lt "$built_size" ] || fail "installed library ($installed_size bytes) not smaller than the built one"

# A PNG of the chart's size: the signature, then the IHDR chunk's width and height.
check_png() {
  [ -s "$1" ] || fail "$1 was not written"
  local head
  head=$(od -An -tx1 -N24 "$1" | tr -d ' \n')
  [ "${head:0:16}" = "89504e470d0a1a0a" ] || fail "$1 is no PNG"
  [ "${head:24:8}" = "49484452" ] || fail "$1 has no IHDR chunk first"
  [ "$((16#${head:32:8}))x$((16#${head:40:8}))" = "480x300" ] || fail "$1 is not 480x300"
}

# pkg-config, with the run path through LD_LIBRARY_PATH as the README says.
export PKG_CONFIG_PATH="$lib/pkgconfig"
cflags=$(pkg-config --cflags zudori) libs=$(pkg-config --libs zudori)
case "$cflags $libs" in *"$prefix"*) ;; *) fail "pkg-config points outside $prefix: $cflags $libs" ;; esac
# shellcheck disable=SC2086
"$cc" $flags "$source/examples/first_chart.c" $cflags $libs -o "$work/with_pkg_config" ||
  fail "building with pkg-config"
LD_LIBRARY_PATH="$lib" "$work/with_pkg_config" "$work/pkg_config.png" || fail "running the pkg-config build"
check_png "$work/pkg_config.png"

# find_package: CMake puts the library's folder in the program's run path.
mkdir "$work/app"
cp "$source/examples/first_chart.c" "$work/app/"
cat >"$work/app/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(first_chart C)
find_package(zudori 7.2 REQUIRED)
add_executable(first_chart first_chart.c)
target_link_libraries(first_chart PRIVATE zudori::zudori)
CMAKE
cmake -S "$work/app" -B "$work/app/build" -G "$generator" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_C_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" \
  >"$work/app.log" 2>&1 &&
  cmake --build "$work/app/build" >>"$work/app.log" 2>&1 || { cat "$work/app.log" >&2; fail "building with find_package"; }
(unset LD_LIBRARY_PATH; "$work/app/build/first_chart" "$work/find_package.png") || fail "running the find_package build"
check_png "$work/find_package.png"

# Both draw what the build's own example draws.
if [ -x "$build/example-programs/first_chart" ]; then
  "$build/example-programs/first_chart" "$work/built.png" || fail "running the built example"
  cmp -s "$work/built.png" "$work/pkg_config.png" || fail "the pkg-config build drew another chart"
  cmp -s "$work/built.png" "$work/find_package.png" || fail "the find_package build drew another chart"
fi
echo "install round trip: $prefix ($installed_size bytes installed, $built_size built)"
