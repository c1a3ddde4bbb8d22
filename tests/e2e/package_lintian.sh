#!/bin/bash
# Debian's package checker on the package built from the build tree: no
# error and no warning (the informational notes it prints are left).
#   package_lintian.sh CPACK BUILD_DIR LINTIAN
set -u
cpack=$1 build=$2 lintian=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/pkg" >"$work/log.txt" 2>&1 ||
    { echo "FAIL: cpack failed"; cat "$work/log.txt"; exit 1; }
debs=("$work"/pkg/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: expected one .deb: ${debs[*]}"; exit 1; }
"$lintian" --fail-on error,warning --info "${debs[0]}" >"$work/lintian.txt" 2>&1
status=$?
grep -v 'running with root privileges' "$work/lintian.txt"
if [ $status -ne 0 ] || grep -Eq '^[EW]: ' "$work/lintian.txt"; then
    echo "FAIL: lintian reports errors or warnings on $(basename "${debs[0]}") (status $status)"
    exit 1
fi
echo "lintian: no error or warning on $(basename "${debs[0]}")"
