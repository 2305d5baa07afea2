#!/usr/bin/env bash
# `cpack -G DEB` in the build folder: the package holds the programs, the demo world, the menu
# entry, the icons and the manual pages under /usr, depends on what they need at run time, and
# the programs it holds run.
#   deb_package.sh CPACK BUILD_DIR VERSION
set -uo pipefail

cpack=$1
build=$2
version=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$here/installed_files.sh"

for tool in dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed (dpkg-dev; tools/install-deps.sh installs it); skipping"
    exit 77
  fi
done

if ! (cd "$build" && "$cpack" -G DEB -B "$work/out") >"$work/cpack.out" 2>&1; then
  cat "$work/cpack.out"
  echo "FAILED: cpack -G DEB"
  exit 1
fi
debs=("$work"/out/vavodor_*.deb)
if [[ ${#debs[@]} -ne 1 || ! -f ${debs[0]} ]]; then
  echo "FAILED: cpack made no vavodor_*.deb: $(ls "$work/out")"
  exit 1
fi
deb=${debs[0]}

field() {
  dpkg-deb -f "$deb" "$1"
}
[[ $(field Package) == vavodor ]] || fail "the package is called '$(field Package)'"
[[ $(field Version) == "$version" ]] || fail "the package's version is '$(field Version)'"
depends=$(field Depends)
for needed in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libpng16-16 libgl1 fluid-soundfont-gm libc6; do
  [[ ",$depends," =~ [,\ ]$needed[\ ,] ]] || fail "Depends lacks $needed: $depends"
done
# Development packages are for building, not for running.
[[ $depends == *-dev* ]] && fail "Depends names a development package: $depends"

dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents"
for path in ./usr/bin/vavodor ./usr/bin/vavodor-world ./usr/bin/vavodor-render \
  ./usr/bin/vavodor-rez ./usr/share/vavodor/worlds/demo/VAVODOR.REZ \
  ./usr/share/vavodor/worlds/demo/VAVODOR.MID ./usr/share/applications/vavodor.desktop \
  ./usr/share/icons/hicolor/48x48/apps/vavodor.png ./usr/share/man/man1/vavodor.1.gz; do
  grep -qx "$path" "$work/contents" || fail "the package lacks $path"
done
# Everything goes under /usr; nothing of the build folder or the tests comes along.
grep -v '^\./usr/' "$work/contents" | grep -v '^\./$' | grep -q . &&
  fail "files outside /usr: $(grep -v '^\./usr/' "$work/contents" | grep -v '^\./$' | tr '\n' ' ')"
grep -q 'vavodor-tests\|bench' "$work/contents" && fail "the package holds test programs"

# What it holds is a whole installation: the same checks as for cmake --install.
dpkg-deb -x "$deb" "$work/root"
check_installed "$work/root/usr" "$build" "$version"

if [[ $failures -ne 0 ]]; then
  exit 1
fi
echo "package test passed: $(basename "$deb"), Depends: $depends"
