#!/usr/bin/env bash
# Makes the Debian package, installs it with apt-get, runs the installed program (its version, an import
# of a generated WAV), then removes the package. Needs root (or sudo) to install.
#
#   scripts/package-check.sh          builds the release preset (-O3, warnings as errors) in build-release/
#   scripts/package-check.sh BUILD    packages BUILD, a build folder already configured with CMAKE_BUILD_TYPE
#                                     Release and built (scripts/test.sh passes build/, the default preset)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache-env.sh
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

appstreamcli validate --no-net data/org.vorn.Ostrevan.metainfo.xml
desktop-file-validate data/vorn.desktop

folder="${1:-}"
if [ -z "${folder}" ]; then
  folder=build-release
  cmake --preset release
  cmake --build --preset release
fi
# The package holds what was built and tested: the optimised release type, never a debug build.
type="$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "${folder}/CMakeCache.txt")"
if [ "${type}" != "Release" ]; then
  echo "${folder} is a ${type:-default} build; the package is made from a Release build" >&2
  exit 1
fi
rm -f "${folder}"/vorn_*.deb
(cd "${folder}" && cpack -G DEB)
deb=$(ls "${folder}"/vorn_*_*.deb)
echo "Package: ${deb}"
dpkg-deb --info "${deb}"
dpkg-deb --contents "${deb}"
# The library dependencies come from dpkg-shlibdeps; lame is only recommended.
dpkg-deb --field "${deb}" Depends | grep -q "libsndfile1"
[ "$(dpkg-deb --field "${deb}" Recommends)" = "lame" ]

DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "./${deb}"
work=$(mktemp -d)
trap 'rm -rf "${work}"' EXIT
/usr/bin/vorn --version
sox -n -r 44100 -b 16 -c 2 "${work}/tone.wav" synth 3 sine 440 vol 0.5
/usr/bin/vorn --home "${work}/home" import "${work}/tone.wav" --out "${work}/tone.vrn"
head -1 "${work}/tone.vrn" | grep -q "VORN ANALYZER FILE 1.2"
test -f /usr/share/man/man1/vorn.1.gz
test -f /usr/share/mime/packages/vorn.xml
test -f /usr/share/vorn/resources/VORNfirium.dub
DEBIAN_FRONTEND=noninteractive $SUDO apt-get remove -y vorn
if [ -e /usr/bin/vorn ]; then
  echo "vorn is still installed after apt-get remove" >&2
  exit 1
fi
echo "Package check passed"
