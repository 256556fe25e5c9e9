#!/usr/bin/env python3
"""Writes the game's whole Data tree: pictures, animations, sounds, the tune and the font."""
import argparse
import os
import sys
from concurrent.futures import ProcessPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import effects  # noqa: E402
import fonts  # noqa: E402
import ground  # noqa: E402
import items  # noqa: E402
import manifest  # noqa: E402
import music  # noqa: E402
import sounds  # noqa: E402
import vehicles  # noqa: E402


def write_pictures(out):
    # the font first: the controls panel is lettered with it
    fonts.write(os.path.join(out, "Fonts"))
    gfx = os.path.join(out, "Graphics")
    items.write_missing(out)
    ground.write(gfx)
    items.write(gfx, os.path.join(out, "Fonts", "GameFont.ttf"))
    effects.write(gfx)
    vehicles.write(gfx)


def write_sounds(out):
    sounds.write_missing(out)
    sounds.write(os.path.join(out, "Sounds"))


def write_music(out):
    music.write(os.path.join(out, "Musics"))


GROUPS = {"music": write_music, "sounds": write_sounds, "pictures": write_pictures}
# The kinds of the game's data manifest each group writes.
KINDS = {"music": ("tune",), "sounds": ("sound",), "pictures": ("picture", "animations", "font")}


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", required=True, help="the Data directory to write")
    ap.add_argument("--only", choices=sorted(GROUPS), help="write just one group")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    names = [args.only] if args.only else list(GROUPS)
    # the tune takes longest: it starts first, the rest shares the second core
    with ProcessPoolExecutor(max_workers=2) as pool:
        for job in [pool.submit(GROUPS[n], args.out) for n in names]:
            job.result()
    # What was written must be what the game reads (resources/data_manifest.txt).
    problems = manifest.check_output(args.out, [k for n in names for k in KINDS[n]])
    if problems:
        raise SystemExit("datagen: the output does not match the game's data manifest:\n  "
                         + "\n  ".join(problems))


if __name__ == "__main__":
    main()
