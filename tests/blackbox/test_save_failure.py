"""F12 after Game Over in a folder that takes no new file: nothing is left behind, the
log names the file, the HUD says so for a while, and a later save works again."""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
import tempfile

from harness import ROUND_SEED, SCREENSHOT_NAME, Game, keep_file, run_tests  # noqa: E402


def notice_pixels(path):
    """The notice's light red (255, 102, 102) on the F12 hint's line at the bottom."""
    from PIL import Image
    img = Image.open(path).convert("RGB").crop((262, 712, 762, 768))
    return sum(1 for r, g, b in img.getdata() if r > 220 and 70 < g < 140 and 70 < b < 140)


def leftovers(g):
    return sorted(n for n in os.listdir(g.workdir) if SCREENSHOT_NAME.match(n) or ".partial-" in n)


# Our own screenshots go elsewhere: the game's folder takes no file for a while.
SHOTS = tempfile.mkdtemp(prefix="vornheld_savefail_")


def shot(g, name):
    return g.screenshot(os.path.join(SHOTS, name))


def test_f12_in_a_folder_that_refuses_files():
    with Game(seed=ROUND_SEED) as g:
        g.ready()
        g.mousemove(512, 200)
        g.wait_log("Round over at score", timeout=120)
        time.sleep(1.0)
        before = notice_pixels(shot(g, "before.png"))
        # Even root cannot add a file to an immutable folder.
        subprocess.run(["chattr", "+i", g.workdir], check=True)
        try:
            g.focus()
            g.key("F12", hold=0.4)
            line = g.wait_log("could not be saved.")
            assert line.startswith("Warning: Screen") and line.endswith(".png could not be saved."), line
            time.sleep(0.3)
            failed = shot(g, "save_failed_notice.png")
            keep_file(failed, "save_failed_notice.png")
            assert notice_pixels(failed) > before + 200, (notice_pixels(failed), before)
        finally:
            subprocess.run(["chattr", "-i", g.workdir], check=True)
        assert leftovers(g) == [], leftovers(g)
        # The notice goes after three seconds, and a save now works.
        time.sleep(3.5)
        assert notice_pixels(shot(g, "after.png")) < before + 50
        g.focus()
        g.key("F12", hold=0.4)
        time.sleep(0.5)
        assert len(g.saved_screenshots()) == 1, leftovers(g)
        assert g.quit_with_escape(10) == 0, g.stderr()[-2000:]


if __name__ == "__main__":
    run_tests([test_f12_in_a_folder_that_refuses_files])
