#!/bin/bash
# Builds the source package on a clean Debian 12 (a minimal debootstrap root): apt
# installs only what debian/control's Build-Depends name, and dpkg-buildpackage runs
# without network, so the data generator and the tests must make do with them. The
# binary packages built there must hold the same files as those built here. Needs root
# and a network to Debian's archive for the set-up; not part of the suite.
#   bash scripts/clean_build.sh
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "run as root (debootstrap and chroot)"; exit 1; }
dpkg-query -W -f='${Status}' debootstrap 2>/dev/null | grep -q "install ok installed" ||
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap
bash scripts/package.sh >/dev/null
version=$(dpkg-parsechangelog -S Version)
dsc=build/package/vornheld_$version.dsc
[ -f "$dsc" ] || { echo "scripts/package.sh left no $dsc"; exit 1; }

source scripts/clean_root.sh
root=""
trap remove_clean_root EXIT
make_clean_root build
mkdir -p "$root/src"
cp "$dsc" "build/package/vornheld_$version.tar.xz" "$root/src/"
mount -t proc proc "$root/proc"

echo "apt-get build-dep (Build-Depends only)"
chroot "$root" /bin/bash -c "apt-get update -qq && DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq --no-install-recommends dpkg-dev >/tmp/apt.log 2>&1 && \
  DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -qq --no-install-recommends \
  ./src/vornheld_$version.dsc >>/tmp/apt.log 2>&1 || { tail -20 /tmp/apt.log; exit 1; }"

echo "dpkg-buildpackage without network"
chroot "$root" /bin/bash -c "cd /src && dpkg-source -x vornheld_$version.dsc >/dev/null && \
  cd vornheld-$version && unshare -n dpkg-buildpackage -us -uc -b -j2 >/src/build.log 2>&1 || \
  { tail -40 /src/build.log; exit 1; }"
grep -E "tests passed|tests failed" "$root/src/build.log" | tail -1

# The same files in each package as the build here gave.
status=0
for pkg in vornheld vornheld-data; do
  here=$(ls build/package/${pkg}_"$version"_*.deb)
  there=$(ls "$root"/src/${pkg}_"$version"_*.deb)
  if diff <(dpkg-deb -c "$here" | awk '{print $6}' | sort) \
          <(dpkg-deb -c "$there" | awk '{print $6}' | sort) >/dev/null; then
    echo "$pkg: $(dpkg-deb -c "$there" | wc -l) entries, the same as built here"
  else
    echo "$pkg: the clean build's files differ from the build here:"
    diff <(dpkg-deb -c "$here" | awk '{print $6}' | sort) \
         <(dpkg-deb -c "$there" | awk '{print $6}' | sort) | head -20
    status=1
  fi
done
exit $status
