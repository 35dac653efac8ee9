#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the fuzzers need, when any is missing.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config libgtest-dev libbenchmark-dev python3 clang libclang-rt-14-dev gcovr
  # printing: the print system's client library, cairo and fontconfig, the Japanese font
  libcups2-dev libcairo2-dev libfontconfig-dev fonts-ipafont-gothic fonts-dejavu-core
  # the tests' own print server, and the tools that read the PDFs it keeps
  cups-daemon cups-client poppler-utils
  # the Debian package and its checks: shlibdeps, lintian, the manual page's renderers
  dpkg-dev lintian mandoc groff-base man-db
)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q "${missing[@]}"
