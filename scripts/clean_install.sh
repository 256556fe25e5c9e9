#!/bin/bash
# Installs the Debian packages (vornheld and vornheld-data) on a clean Debian 12 (a
# minimal debootstrap root, fetched from Debian's archive) with apt, as a player would,
# starts it there as a new user (the data check, then under a private X server), and
# removes the packages again: the player's folder stays. Needs root and a few minutes;
# not part of the suite.
#   bash scripts/clean_install.sh [SHOT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
shot=${1:-}
[ "$(id -u)" -eq 0 ] || { echo "run as root (debootstrap and chroot)"; exit 1; }
bash scripts/install-deps.sh --test
dpkg-query -W -f='${Status}' debootstrap 2>/dev/null | grep -q "install ok installed" ||
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap
bash scripts/package.sh >/dev/null
debs=(build/package/vornheld_*.deb build/package/vornheld-data_*.deb)
[ ${#debs[@]} -eq 2 ] && [ -f "${debs[0]}" ] && [ -f "${debs[1]}" ] ||
  { echo "scripts/package.sh left no vornheld and vornheld-data packages"; exit 1; }

source scripts/clean_root.sh
root=""
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  remove_clean_root
}
trap cleanup EXIT
make_clean_root clean
cp "${debs[@]}" "$root/tmp/"
mount -t proc proc "$root/proc"

names=""
for deb in "${debs[@]}"; do names="$names ./tmp/$(basename "$deb")"; done
echo "apt install$names"
chroot "$root" /bin/bash -c "apt-get update -qq && DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq $names >/tmp/apt.log 2>&1 || { tail -20 /tmp/apt.log; exit 1; }"

display=:$((150 + $$ % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"

# A login shell gives the player Debian's PATH, which holds /usr/games.
chroot "$root" useradd -m player
chroot "$root" su - player -c "vornheld --version"
# Without a folder named, the data check makes the player's folder and checks its Data.
check=$(chroot "$root" su - player -c "vornheld --check-data")
printf '%s\n' "$check" | tail -1
case $check in
  *" 0 problems") ;;
  *) echo "The installed data check found problems:"; printf '%s\n' "$check" | tail -20; exit 1 ;;
esac
# Started the way the desktop menu starts it: the Exec line of the installed entry.
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/vornheld.desktop")
echo "Playing for 8 seconds as a new player: $exec_line"
chroot "$root" su - player -c "DISPLAY=$display timeout 8 $exec_line" >"$root/tmp/out.txt" 2>&1 &
game=$!
sleep 6
if [ -n "$shot" ]; then DISPLAY=$display import -window root "$shot" || true; fi
status=0
wait "$game" || status=$?
head -1 "$root/tmp/out.txt"
folder=$root/home/player/.local/share/vornheld
if [ "$status" -eq 124 ] && grep -q "Timer started" "$folder/gamelog.txt"; then
  echo "The installed game ran in $(basename "$folder") until stopped: $(grep -c "correctly" "$folder/gamelog.txt") files loaded"
else
  echo "The installed game did not run (exit $status):"
  cat "$root/tmp/out.txt" "$folder/gamelog.txt" 2>/dev/null | tail -20
  exit 1
fi

echo "apt remove vornheld vornheld-data"
chroot "$root" /bin/bash -c "DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq \
  vornheld vornheld-data >/tmp/apt.log 2>&1 || { tail -20 /tmp/apt.log; exit 1; }"
if [ -e "$root/usr/games/vornheld" ] || [ -e "$root/usr/share/games/vornheld" ]; then
  echo "The packages left files behind after apt remove"
  exit 1
fi
if [ -f "$folder/Settings.ini" ] && [ -f "$folder/gamelog.txt" ]; then
  echo "After apt remove the player's folder stays: $(ls "$folder" | tr '\n' ' ')"
else
  echo "The player's folder did not survive apt remove"
  exit 1
fi
