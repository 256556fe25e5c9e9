#!/usr/bin/env python3
"""Writes the game's whole Data tree: pictures, animations, sounds, the tune and the font."""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import effects  # noqa: E402
import fonts  # noqa: E402
import ground  # noqa: E402
import items  # noqa: E402
import music  # noqa: E402
import sounds  # noqa: E402
import vehicles  # noqa: E402


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", required=True, help="the Data directory to write")
    ap.add_argument("--only", choices=["pictures", "sounds", "music", "fonts"],
                    help="write just one group (for quick iteration)")
    args = ap.parse_args()
    out = args.out
    os.makedirs(out, exist_ok=True)
    gfx = os.path.join(out, "Graphics")
    if args.only in (None, "fonts"):
        fonts.write(os.path.join(out, "Fonts"))
    if args.only in (None, "pictures"):
        items.write_missing(out)
        ground.write(gfx)
        items.write(gfx, os.path.join(out, "Fonts", "GameFont.ttf"))
        effects.write(gfx)
        vehicles.write(gfx)
    if args.only in (None, "sounds"):
        sounds.write_missing(out)
        sounds.write(os.path.join(out, "Sounds"))
    if args.only in (None, "music"):
        music.write(os.path.join(out, "Musics"))


if __name__ == "__main__":
    main()
