#!/bin/bash
# Builds the Debian package vornheld_<version>_<arch>.deb into build/package/ and checks
# it with lintian (errors and warnings fail). Installs what is missing and builds first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --package
bash scripts/build.sh
rm -f build/package/*.deb
cpack -G DEB --config build/CPackConfig.cmake >build/package.log 2>&1 || { cat build/package.log; exit 1; }
deb=$(ls build/package/*.deb)
echo "Built $deb"
# lintian warns when it runs as root; that is no fault of the package.
rc=0
report=$(lintian --fail-on error,warning --info "$deb" 2>&1) || rc=$?
printf '%s\n' "$report" | grep -v "running with root privileges" || true
if [ $rc -ne 0 ]; then
  echo "lintian found errors or warnings (exit $rc)"
  exit 1
fi
echo "lintian: no errors or warnings"
