#!/usr/bin/env python3
"""Plays the real game under a private Xvfb at 1280 x 800 and 1920 x 1080, in English and
Russian, and keeps the HUD in play, the pause menu, the Controls screen and Game Over of
each, to look at how large the texts stand:

    python3 tools/screenshots/sizes.py OUT_DIR      (scripts/screenshots.sh builds first)

Pictures are named <screen>-<width>x<height>-<language>.png. SIZES="1024x768 ..." picks the
sizes; PAD=1 takes the screens with a scripted pad in hand, reached by the pad alone
(<screen>-<width>x<height>-<language>-pad.png; the test build's FAKE_PAD_LIB)."""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "blackbox"))
import harness  # noqa: E402
from harness import ROUND_SEED, Game  # noqa: E402

SIZES = [tuple(int(v) for v in s.split("x")) for s in os.environ.get("SIZES", "1280x800 1920x1080").split()]
LANGUAGES = ["en", "ru"]
PANEL_GROWS_IN = 3.0


def grab(g, path):
    """The game window's pixels (the window only, not the X screen around it)."""
    subprocess.run(["import", "-window", g.window, "-depth", "8", path], env=g.env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30, check=True)


def pictures(size, language, out):
    w, h = size
    # A screen large enough for the window, with no window manager to frame it.
    harness.Xvfb.__init__.__defaults__ = ("%dx%dx24" % (max(w, 1280), max(h, 1024)),)
    settings = {"Display": {"Width": str(w), "Height": str(h), "Language": language}}
    with Game(settings=settings, seed=ROUND_SEED, args=["--nosound"], start=False,
              env={"USER": "Acev"}) as g:
        with open(os.path.join(g.workdir, "Scores.txt"), "w") as f:
            f.write("5\n")
        g.start()
        g.ready()
        if g.window_size() != size:
            raise SystemExit("the game window is %s, not %s" % (g.window_size(), size))
        g.mousemove(w // 2 + 200, h // 2)

        def keep(name):
            grab(g, os.path.join(out, "%s-%dx%d-%s.png" % (name, w, h, language)))

        time.sleep(4)
        keep("hud")
        g.hold_until_logged("p", "Paused at score")
        time.sleep(0.5)
        keep("paused")
        for _ in range(2):
            g.key("Down", hold=0.3)
            time.sleep(0.2)
        g.hold_until_logged("Return", "Menu: Controls")
        time.sleep(0.5)
        keep("controls")
        g.hold_until_logged("Escape", "Menu: Paused")
        g.hold_until_logged("p", "Resumed at score")
        g.wait_log("Round over at score ", timeout=150)
        time.sleep(PANEL_GROWS_IN)
        keep("name_entry")
        g.hold_until_logged("Return", "kept under the name")
        time.sleep(0.5)
        keep("game_over")
        if g.quit_with_escape(10) != 0:
            raise SystemExit("the game did not end cleanly: " + g.stderr()[-2000:])


def pad_pictures(size, language, out):
    """The same screens with the pad in hand, reached by the pad alone."""
    from fake_pad import XBOX_STYLE, PadFolder, pad_game
    w, h = size
    harness.Xvfb.__init__.__defaults__ = ("%dx%dx24" % (max(w, 1280), max(h, 1024)),)
    settings = {"Display": {"Width": str(w), "Height": str(h), "Language": language}}
    with PadFolder() as pads:
        pad = pads.plug(XBOX_STYLE)
        with pad_game(pads, settings=settings, seed=ROUND_SEED, args=["--nosound"], start=False,
                      env={"USER": "Acev"}) as g:
            with open(os.path.join(g.workdir, "Scores.txt"), "w") as f:
                f.write("5\n")
            g.start()
            g.ready()
            g.wait_log("Gamepad connected: " + pad.name)

            def keep(name):
                grab(g, os.path.join(out, "%s-%dx%d-%s-pad.png" % (name, w, h, language)))

            pad.hold_until_logged(g, "left-shoulder", "In hand: the pad")
            time.sleep(4)
            keep("hud")
            pad.hold_until_logged(g, "start", "Paused at score")
            time.sleep(0.5)
            keep("paused")
            pad.hold("down", 0.3)
            pad.hold_until_logged(g, "a", "Menu: Options")
            time.sleep(0.5)
            keep("options")
            pad.hold_until_logged(g, "b", "Menu: Paused")
            pad.hold("down", 0.3)
            time.sleep(0.2)
            pad.hold_until_logged(g, "a", "Menu: Controls")
            time.sleep(0.5)
            keep("controls")
            pad.hold_until_logged(g, "b", "Menu: Paused")
            pad.hold_until_logged(g, "start", "Resumed at score")
            g.wait_log("Round over at score ", timeout=150)
            time.sleep(PANEL_GROWS_IN)
            keep("name_entry")
            pad.hold_until_logged(g, "start", "kept under the name")
            time.sleep(0.5)
            keep("game_over")


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    os.makedirs(sys.argv[1], exist_ok=True)
    for size in SIZES:
        for language in LANGUAGES:
            if os.environ.get("PAD"):
                pad_pictures(size, language, sys.argv[1])
            else:
                pictures(size, language, sys.argv[1])
            print("kept %d x %d, %s" % (size[0], size[1], language))


if __name__ == "__main__":
    main()
