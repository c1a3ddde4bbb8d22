#!/bin/bash
# Debian's package checker on the package built from the build tree: no
# error and no warning (the informational notes it prints are left).
#   package_lintian.sh CPACK BUILD_DIR LINTIAN
set -u
cpack=$1 build=$2 lintian=$3

# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
shows_on_failure output "$work/log.txt"

"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/pkg" >"$work/log.txt" 2>&1 ||
    fail "cpack failed"
debs=("$work"/pkg/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb: ${debs[*]}"
rm -f "$work/log.txt"
"$lintian" --fail-on error,warning --info "${debs[0]}" >"$work/lintian.txt" 2>&1
status=$?
grep -v 'running with root privileges' "$work/lintian.txt"
if [ $status -ne 0 ] || grep -Eq '^[EW]: ' "$work/lintian.txt"; then
    fail "lintian reports errors or warnings on $(basename "${debs[0]}") (status $status)"
fi
echo "lintian: no error or warning on $(basename "${debs[0]}")"
