#!/bin/bash
# The Debian package: it is built from the build tree, unpacked into a
# scratch root (never installed into this system) and its program is started
# on the scripted display from an unrelated directory, without --data. It
# must find its installed data files and reach the title page: status 0, the
# same picture the build tree's program draws, and no error report. The
# monochrome set it carries must start too.
#   package_test.sh CPACK DPKG_DEB BUILD_DIR ODELAB_BINARY
set -u
cpack=$1 dpkg_deb=$2 build=$3 binary=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    [ -f "$work/log.txt" ] && { echo "--- output:"; cat "$work/log.txt"; }
    exit 1
}

"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/pkg" >"$work/log.txt" 2>&1 ||
    fail "cpack failed"
debs=("$work"/pkg/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    fail "expected one .deb, got: ${debs[*]}"
fi
deb=${debs[0]}

[ "$("$dpkg_deb" -f "$deb" Package)" = odelab ] || fail "the package is not named odelab"
depends=$("$dpkg_deb" -f "$deb" Depends)
for lib in libsdl2-2.0-0 libpng16-16; do
    [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done

"$dpkg_deb" -x "$deb" "$work/root" || fail "dpkg-deb -x failed"
program=$work/root/usr/bin/odelab
[ -x "$program" ] || fail "no usr/bin/odelab in the package"
for f in share/odelab/bgi_way.dat share/odelab/menu.dat share/odelab/8x14lab.fnt \
    share/odelab/mono/bgi_way.dat; do
    [ -f "$work/root/usr/$f" ] || fail "the package lacks usr/$f"
done

# The reference: the build tree's program on the build tree's data.
"$binary" --headless --keys "" --data "$build/data" --out "$work/expected.png" \
    >"$work/log.txt" 2>&1 || fail "the build tree's program failed"

mkdir "$work/elsewhere"
cd "$work/elsewhere" || exit 1
"$program" --headless --keys "" --out ../title.png >"$work/log.txt" 2>&1
status=$?
[ $status -eq 0 ] || fail "the unpacked program ended with status $status"
grep -q "Error number" "$work/log.txt" && fail "the unpacked program reported an error"
[ -s ../title.png ] || fail "no picture written"
cmp -s ../title.png "$work/expected.png" || fail "the title page differs from the build tree's"
[ -z "$(ls -A .)" ] || fail "the program wrote into its working directory: $(ls -A .)"

"$program" --headless --keys "" --data "$work/root/usr/share/odelab/mono" --out ../mono.png \
    >"$work/log.txt" 2>&1 || fail "the monochrome data set does not start"
grep -q "Error number" "$work/log.txt" && fail "the monochrome data set reported an error"
[ -s ../mono.png ] || fail "no monochrome picture written"
cmp -s ../mono.png ../title.png && fail "the monochrome title page is the colour one"
echo "package $(basename "$deb") unpacked and started"
exit 0
