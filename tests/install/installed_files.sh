# Checks shared by the install tests: what an installation holds under its prefix, and that its
# programs run. Source it, then call check_installed PREFIX BUILD_DIR VERSION; fail() counts.

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

programs=(vavodor vavodor-world vavodor-render vavodor-rez)
icon_sizes=(16 24 32 48 64 128 256)

# The width and height of a PNG file, from its IHDR chunk; nothing when it is no PNG.
png_size() {
  local bytes
  bytes=$(od -An -tx1 -N24 "$1" 2>/dev/null | tr -d ' \n')
  [[ ${bytes:0:16} == 89504e470d0a1a0a && ${bytes:24:8} == 49484452 ]] || return 0
  echo "$((16#${bytes:32:8}))x$((16#${bytes:40:8}))"
}

check_installed() {
  local prefix=$1 build=$2 version=$3 p size page world
  for p in "${programs[@]}"; do
    if [[ ! -x $prefix/bin/$p ]]; then
      fail "no program $prefix/bin/$p"
      continue
    fi
    [[ $("$prefix/bin/$p" --version) == "$p $version" ]] ||
      fail "$p --version says '$("$prefix/bin/$p" --version 2>&1)', not '$p $version'"
    page=$prefix/share/man/man1/$p.1.gz
    if ! gzip -t "$page" 2>/dev/null; then
      fail "no manual page $page"
    else
      # The page is made from the program's own --help and --version.
      zcat "$page" | grep -qF -- '\-\-version' || fail "$page does not list the options"
      zcat "$page" | grep -q "^\.TH.* \"$p $version\"" || fail "$page does not name version $version"
    fi
  done

  world=$prefix/share/vavodor/worlds/demo
  for f in VAVODOR.REZ VAVODOR.MID; do
    cmp -s "$world/$f" "$build/worlds/demo/$f" || fail "$world/$f is not the built demo world's"
  done

  local desktop=$prefix/share/applications/vavodor.desktop
  if [[ ! -f $desktop ]]; then
    fail "no menu entry $desktop"
  else
    if command -v desktop-file-validate >/dev/null; then
      desktop-file-validate "$desktop" || fail "desktop-file-validate finds fault with $desktop"
    else
      echo "note: desktop-file-validate is not installed (desktop-file-utils); not validated"
    fi
    # What the entry starts and shows is installed under those names.
    local exec icon
    exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
    icon=$(sed -n 's/^Icon=//p' "$desktop")
    [[ -x $prefix/bin/$exec ]] || fail "the menu entry starts '$exec', which is not installed"
    for size in "${icon_sizes[@]}"; do
      local png=$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png
      [[ $(png_size "$png") == "${size}x${size}" ]] ||
        fail "$png is not a ${size}x${size} PNG ($(png_size "$png"))"
    done
  fi

  # The installed renderer on the installed world.
  if "$prefix/bin/vavodor-render" --data "$world" --frames 5 --png "$work/frame.png" \
    >"$work/render.out" 2>&1; then
    [[ $(png_size "$work/frame.png") == 320x200 ]] || fail "the installed vavodor-render drew no picture"
  else
    fail "the installed vavodor-render fails on the installed world: $(cat "$work/render.out")"
  fi
}
