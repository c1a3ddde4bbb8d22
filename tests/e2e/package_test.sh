#!/bin/bash
# The Debian package: it is built from the build tree and unpacked into a
# scratch root (never installed into this system). Its control fields come
# from the project; the menu entry, the icons, the manual page and the
# copyright file lie where the desktop and man look for them; its program,
# started from an unrelated directory without --data, finds its installed
# data files and reaches the title page (status 0, the same picture the
# build tree's program draws, no error report); the monochrome set it
# carries starts too; and, given a virtual X display, the unpacked program
# opens its window.
#   package_test.sh CPACK DPKG_DEB BUILD_DIR ODELAB_BINARY VERSION MAINTAINER \
#       [DESKTOP_FILE_VALIDATE] [XVFB WINDOW_TEST X11_WINDOW XDOTOOL]
set -u
cpack=$1 dpkg_deb=$2 build=$3 binary=$4 version=$5 maintainer=$6
validate=${7:-} xvfb=${8:-} window_test=${9:-} x11=${10:-} xdotool=${11:-}

# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
shows_on_failure output "$work/log.txt"

"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/pkg" >"$work/log.txt" 2>&1 ||
    fail "cpack failed"
debs=("$work"/pkg/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    fail "expected one .deb, got: ${debs[*]}"
fi
deb=${debs[0]}
rm -f "$work/log.txt"

field() { "$dpkg_deb" -f "$deb" "$1"; }
[ "$(field Package)" = odelab ] || fail "the package is not named odelab"
[ "$(field Version)" = "$version" ] || fail "Version $(field Version), not the project's $version"
[ "$(field Maintainer)" = "$maintainer" ] || fail "Maintainer $(field Maintainer), not $maintainer"
[ "$(field Section)" = education ] || fail "Section $(field Section)"
[ "$(field Priority)" = optional ] || fail "Priority $(field Priority)"
[ -z "$(field Homepage)" ] || fail "a Homepage field: $(field Homepage)"
depends=$(field Depends)
for lib in libsdl2-2.0-0 libpng16-16; do
    [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done
# A package that needs no maintainer scripts installs with dpkg alone.
"$dpkg_deb" --ctrl-tarfile "$deb" | tar -t | grep -Eq '(preinst|postinst|prerm|postrm)$' &&
    fail "the package carries maintainer scripts"

"$dpkg_deb" -x "$deb" "$work/root" || fail "dpkg-deb -x failed"
usr=$work/root/usr
program=$usr/bin/odelab
[ -x "$program" ] || fail "no usr/bin/odelab in the package"
for f in lib/odelab/window/odelab_window.so share/odelab/bgi_way.dat share/odelab/menu.dat share/odelab/8x14lab.fnt \
    share/odelab/mono/bgi_way.dat; do
    [ -f "$usr/$f" ] || fail "the package lacks usr/$f"
done

# The menu entry: valid, starting the packaged program by name with the
# packaged icon.
entry=$usr/share/applications/odelab.desktop
[ -f "$entry" ] || fail "no menu entry usr/share/applications/odelab.desktop"
if [ -n "$validate" ]; then
    "$validate" "$entry" >"$work/log.txt" 2>&1 || fail "desktop-file-validate refuses the entry"
    grep -q 'error:' "$work/log.txt" && fail "desktop-file-validate reports errors"
    rm -f "$work/log.txt"
fi
key() { sed -n "s/^$1=//p" "$entry"; }
exec_line=$(key Exec)
[ "${exec_line%% *}" = odelab ] || fail "Exec=$exec_line does not start odelab"
[ "$(key Terminal)" = false ] || fail "the entry opens a terminal"
[ "$(key Categories)" = "Education;Math;Science;" ] || fail "Categories=$(key Categories)"
icon=$(key Icon)
[ "$icon" = odelab ] || fail "Icon=$icon"
# Each size a square PNG of that size (width and height in the IHDR chunk).
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }'; }
for n in 16 32 48 64 128 256; do
    file=$usr/share/icons/hicolor/${n}x$n/apps/$icon.png
    [ -f "$file" ] || fail "no icon usr/share/icons/hicolor/${n}x$n/apps/$icon.png"
    [ "$(head -c 8 "$file" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] ||
        fail "the ${n}x$n icon is not a PNG"
    [ "$(png_size "$file")" = "${n}x$n" ] || fail "the ${n}x$n icon is $(png_size "$file")"
done

# The manual page: found by name under the root's man tree, rendered
# without a complaint from the formatter, and holding its sections.
page=$usr/share/man/man1/odelab.1.gz
[ -f "$page" ] || fail "no manual page usr/share/man/man1/odelab.1.gz"
found=$(man -M "$usr/share/man" -w odelab 2>&1) || fail "man does not find odelab: $found"
[ "$found" = "$page" ] || fail "man finds $found, not the package's page"
MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$page" >"$work/man.txt" 2>"$work/log.txt" ||
    fail "man -l cannot render the page"
[ -s "$work/log.txt" ] && fail "the formatter complains about the page"
for heading in NAME SYNOPSIS OPTIONS KEYS "SCRIPTED DISPLAY" SUB-COMMANDS FILES "EXIT STATUS"; do
    grep -q "^$heading\$" "$work/man.txt" || fail "the page has no $heading section"
done
for text in "--headless" "--pace" "odelab table" "odelab order" "/usr/share/odelab/mono" \
    "odelab $version"; do
    grep -qF -- "$text" "$work/man.txt" || fail "the page does not mention $text"
done
rm -f "$work/log.txt"

# The copyright file in the machine-readable format, with the licences of
# the program and of the fonts; the changelog of this version.
copyright=$usr/share/doc/odelab/copyright
[ -f "$copyright" ] || fail "no usr/share/doc/odelab/copyright"
head -n 1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format"
grep -q '^License: Expat$' "$copyright" || fail "the copyright file names no program licence"
grep -q '^License: public-domain$' "$copyright" || fail "the copyright file names no font licence"
grep -q 'console-setup' "$copyright" || fail "the copyright file does not say where the fonts come from"
gzip -dc "$usr/share/doc/odelab/changelog.gz" | head -n 1 | grep -qF "odelab ($version)" ||
    fail "the changelog does not begin with version $version"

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

"$program" --headless --keys "" --data "$usr/share/odelab/mono" --out ../mono.png \
    >"$work/log.txt" 2>&1 || fail "the monochrome data set does not start"
grep -q "Error number" "$work/log.txt" && fail "the monochrome data set reported an error"
[ -s ../mono.png ] || fail "no monochrome picture written"
cmp -s ../mono.png ../title.png && fail "the monochrome title page is the colour one"

window="no virtual X display here, window not tried"
if [ -n "$xvfb" ]; then
    XVFB=$xvfb "$window_test" odelab "$program" \
        "$usr/share/odelab" "$x11" "$xdotool" >"$work/log.txt" 2>&1 ||
        fail "the unpacked program's window test failed"
    window="its window opened"
fi
echo "package $(basename "$deb") unpacked, started; $window"
exit 0
