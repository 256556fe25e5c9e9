#!/usr/bin/env python3
"""Writes the game's Data tree (placeholder set until the full generator lands)."""
import argparse
import os
import subprocess

import cairo


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    out = ap.parse_args().out
    os.makedirs(out, exist_ok=True)
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, 64, 64)
    cr = cairo.Context(surf)
    for i in range(8):
        for j in range(8):
            cr.set_source_rgb(1, 0, 1) if (i + j) % 2 == 0 else cr.set_source_rgb(0, 0, 0)
            cr.rectangle(i * 8, j * 8, 8, 8)
            cr.fill()
    surf.write_to_png(os.path.join(out, "Missing.png"))
    subprocess.run(["sox", "-n", "-r", "44100", "-c", "1", os.path.join(out, "Missing.ogg"),
                    "synth", "0.2", "sine", "880", "fade", "0.01", "0.2", "0.05", "vol", "0.5"],
                   check=True)


if __name__ == "__main__":
    main()
