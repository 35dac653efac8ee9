#!/usr/bin/env bash
# Installs the Debian packages that one purpose needs, when any is missing:
#
#   scripts/install-deps.sh run        building and running the program
#   scripts/install-deps.sh test       that, and everything the test suite needs
#   scripts/install-deps.sh ci         that, and what CI runs beyond the suite: the sanitizer
#                                      and fuzzer builds and the Debian package check
#   scripts/install-deps.sh coverage   the test suite and the coverage report
#
# Only the packages named are installed (no recommended ones), and no system service is
# started by the installation: the tests start a print server of their own.
set -euo pipefail

# The compiler, the build tools, the libraries the program and its printing module link (and
# the header-only option parser, JSON and TOML libraries), the workbook writer, libpng (which
# writes the chart's PNG files), and the fonts every printout is set in (the package holds
# IPAGothic and the proportional IPAPGothic).
run_packages=(g++ cmake ninja-build pkg-config libcups2-dev libcairo2-dev libfontconfig-dev
              libpng-dev libpaper-dev libcli11-dev nlohmann-json3-dev libtomlplusplus-dev
              libxlsxwriter-dev fonts-ipafont-gothic)
# The test framework and benchmark library; Python 3 for the exact model of the tables; the
# tests' own print server, its administration tool, and poppler's tools that read the PDFs it
# keeps; a font without Japanese, for the printing module's refusal of one; groff, which renders
# the manual as man does, for its warnings; valgrind, which counts a session's instructions
# beside the floor's; LibreOffice's spreadsheet, which reads the workbooks back; mandoc, whose
# lint the manual must pass.
test_packages=(libgtest-dev libbenchmark-dev python3 cups-daemon cups-client poppler-utils
               fonts-dejavu-core groff-base valgrind libreoffice-calc-nogui mandoc)
# clang and its fuzzer runtime; the Debian package's tools, lintian and the manual's renderers.
ci_packages=(clang libclang-rt-14-dev dpkg-dev lintian mandoc groff-base man-db)
coverage_packages=(gcovr)

purpose=${1:-}
case "$purpose" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  ci) packages=("${run_packages[@]}" "${test_packages[@]}" "${ci_packages[@]}") ;;
  coverage) packages=("${run_packages[@]}" "${test_packages[@]}" "${coverage_packages[@]}") ;;
  *)
    echo "usage: scripts/install-deps.sh run|test|ci|coverage" >&2
    exit 2
    ;;
esac

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing for '$purpose': ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

# Debian's way to keep an installation from starting services: a policy that refuses every
# start, in place only while apt runs, and only when the system has no policy of its own.
policy=/usr/sbin/policy-rc.d
if [ ! -e "$policy" ]; then
  "${sudo_cmd[@]}" sh -c "printf '#!/bin/sh\nexit 101\n' > $policy && chmod 755 $policy"
  trap '"${sudo_cmd[@]}" rm -f "$policy"' EXIT
fi

"${sudo_cmd[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends \
  "${missing[@]}"
