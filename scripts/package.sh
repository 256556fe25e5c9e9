#!/bin/bash
# Builds the Debian packages from debian/: the source package and the binary packages
# vornheld (the game) and vornheld-data (its data and translations), into
# build/package/, and checks them with lintian (errors and warnings fail).
# The build runs in a copy of the checkout's files, so the work tree gets no
# debian/tmp, obj-* or stamp files; where the system allows, it runs without network.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --package

version=$(dpkg-parsechangelog -S Version)
work=build/package-src
out=build/package
rm -rf "$work" "$out"
mkdir -p "$work/vornheld-$version" "$out"
# The files git knows or would add (tracked and not ignored), as they are now.
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' f; do [ -e "$f" ] || [ -L "$f" ] && printf '%s\0' "$f"; done |
  tar --null -T - -cf - | tar -xf - -C "$work/vornheld-$version"

# Without network, when a network namespace can be made: nothing is fetched.
isolate=()
if unshare -n true 2>/dev/null; then isolate=(unshare -n); fi
echo "Building vornheld $version${isolate:+ (without network)}; log: $work/build.log"
(cd "$work/vornheld-$version" && "${isolate[@]}" dpkg-buildpackage -us -uc -j2) \
  >"$work/build.log" 2>&1 || { tail -40 "$work/build.log"; exit 1; }
mv "$work"/*.deb "$work"/*.changes "$work"/*.dsc "$work"/*.tar.xz "$work"/*.buildinfo "$out"/
rm -rf "$work/vornheld-$version"
ls "$out"

changes=$(ls "$out"/vornheld_"$version"_*.changes)
# lintian warns when it runs as root; that is no fault of the packages.
rc=0
report=$(lintian --fail-on error,warning --display-info "$changes" 2>&1) || rc=$?
printf '%s\n' "$report" | grep -v "running with root privileges" || true
if [ $rc -ne 0 ]; then
  echo "lintian found errors or warnings (exit $rc)"
  exit 1
fi
echo "lintian: no errors or warnings"
