# Sourced by the scripts that install or build on a clean Debian 12: a minimal
# debootstrap root, fetched from Debian's archive, with the host's resolver.
#   make_clean_root NAME   sets root to a new one under /tmp
#   remove_clean_root      unmounts what was mounted in it and removes it
make_clean_root() {
  root=$(mktemp -d "/tmp/vornheld_$1_XXXXXX")
  chmod 755 "$root"  # it becomes the new system's /
  echo "Making a clean Debian 12 in $root"
  debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian >"$root.log" 2>&1 ||
    { tail -20 "$root.log"; return 1; }
  rm -f "$root.log"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
}

remove_clean_root() {
  [ -n "${root:-}" ] || return 0
  umount "$root/tmp/.X11-unix" 2>/dev/null || true
  umount "$root/proc" 2>/dev/null || true
  rm -rf --one-file-system "$root"
}
