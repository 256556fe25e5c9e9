#!/usr/bin/env python3
"""Plays a round of the real game under a private Xvfb to its end and keeps pictures of
the menus after it, put together in one picture per display size:

    python3 tools/screenshots/menus.py OUT_DIR [LANGUAGE]   (scripts/screenshots.sh builds first)

menus-1024.png: the Controls, Options and High scores screens and the Game Over screen at
1024 x 768, two by two at half size. menus-640.png: the pause menu, Options, Controls,
High scores, the name entry and the Game Over screen at 640 x 480, two by three at three
quarters. The round starts from a fixed seed and the tank stands still until the jeeps
destroy it; its score enters a table that holds one older round. With a LANGUAGE (de, fr,
es, ru) the game plays in it and the pictures are named menus-<size>-<language>.png."""
import os
import subprocess
import sys
import time

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "blackbox"))
from harness import ROUND_SEED, Game  # noqa: E402

PANEL_GROWS_IN = 3.0
LAYOUTS = {
    (1024, 768): ("menus-1024.png", 0.5, 2, ["controls", "options", "scores", "game_over"]),
    (640, 480): ("menus-640.png", 0.75, 2,
                 ["paused", "options", "controls", "scores", "name_entry", "game_over"]),
}


def grab(g, size):
    """The game window's pixels (the window only, not the X screen around it)."""
    r = subprocess.run(["import", "-window", g.window, "-depth", "8", "rgb:-"], env=g.env,
                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=30, check=True)
    return Image.fromarray(np.frombuffer(r.stdout, np.uint8).reshape(size[1], size[0], 3))


def menu_pictures(size, language="en"):
    """The pictures of one round's end and its menus, by name."""
    w, h = size
    shots = {}
    settings = {"Display": {"Width": str(w), "Height": str(h), "Language": language}}
    with Game(settings=settings, seed=ROUND_SEED, args=["--nosound"], start=False,
              env={"USER": "Acev"}) as g:
        with open(os.path.join(g.workdir, "Scores.txt"), "w") as f:
            f.write("5\n")  # a round of long ago, without a name
        g.start()
        g.ready()
        if g.window_size() != size:
            raise SystemExit("the game window is %s, not %s" % (g.window_size(), size))
        g.mousemove(w - 30, h - 30)  # the aim marker waits in a corner, away from the rows
        g.wait_log("Round over at score ", timeout=150)
        time.sleep(PANEL_GROWS_IN)
        shots["name_entry"] = grab(g, size)
        g.hold_until_logged("Return", "kept under the name")
        time.sleep(0.5)
        shots["game_over"] = grab(g, size)
        g.hold_until_logged("p", "Paused at score")
        time.sleep(0.5)
        shots["paused"] = grab(g, size)
        # The selection stays on the row last opened: Down leads to the next one.
        for name, opened in (("options", "Menu: Options"), ("controls", "Menu: Controls"),
                             ("scores", "Menu: High scores")):
            g.key("Down", hold=0.3)
            time.sleep(0.2)
            g.hold_until_logged("Return", opened)
            time.sleep(0.5)
            shots[name] = grab(g, size)
            g.hold_until_logged("Escape", "Menu: Paused")
        if g.quit_with_escape(10) != 0:
            raise SystemExit("the game did not end cleanly: " + g.stderr()[-2000:])
    return shots


def main():
    if len(sys.argv) not in (2, 3):
        raise SystemExit(__doc__)
    out = sys.argv[1]
    language = sys.argv[2] if len(sys.argv) == 3 else "en"
    os.makedirs(out, exist_ok=True)
    for size, (name, scale, columns, order) in LAYOUTS.items():
        if language != "en":
            name = name.replace(".png", "-%s.png" % language)
        shots = menu_pictures(size, language)
        cell = (int(size[0] * scale), int(size[1] * scale))
        rows = (len(order) + columns - 1) // columns
        sheet = Image.new("RGB", (cell[0] * columns, cell[1] * rows))
        for i, shot in enumerate(order):
            picture = shots[shot].resize(cell, Image.Resampling.LANCZOS)
            sheet.paste(picture, ((i % columns) * cell[0], (i // columns) * cell[1]))
        path = os.path.join(out, name)
        sheet.save(path, optimize=True)
        print("wrote %s (%d KB)" % (path, os.path.getsize(path) // 1024))


if __name__ == "__main__":
    main()
