"""The pause on the real binary: P freezes the field and the score and starts them again,
and a window that loses the keyboard focus pauses until P."""
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from harness import ROUND_SEED, Game, run_tests  # noqa: E402

FIELD = (200, 150, 1024, 640)  # below the status lines, above the weapon panel


def field_pixels(path):
    from PIL import Image
    return Image.open(path).convert("RGB").crop(FIELD).tobytes()


def score_of(g, word):
    lines = [l for l in g.log_lines() if l.startswith(word + " at score ")]
    assert lines, (word, g.log_lines())
    return int(re.search(r"(\d+)$", lines[-1]).group(1)), len(lines)


def start(g):
    g.ready()
    time.sleep(1.5)  # jeeps drive in


def test_p_freezes_the_world_and_p_starts_it_again():
    with Game(seed=ROUND_SEED) as g:
        start(g)
        g.key("p")
        paused_at, _ = score_of(g, "Paused")
        time.sleep(0.5)
        first = g.keep_shot("pause_veil.png")
        time.sleep(1.5)
        second = g.screenshot()
        assert field_pixels(first) == field_pixels(second), "the field moved while paused"
        g.key("m")  # still mutes while paused
        g.key("p")
        resumed_at, _ = score_of(g, "Resumed")
        assert resumed_at == paused_at, (paused_at, resumed_at)
        time.sleep(1.0)
        third = g.screenshot()
        assert field_pixels(third) != field_pixels(second), "the field stands still after P"
        # Escape still quits while paused.
        g.key("p")
        assert g.quit_with_escape(10) == 0, g.stderr()


def test_focus_loss_pauses_until_p():
    with Game(seed=ROUND_SEED) as g:
        start(g)
        other = subprocess.Popen(["xmessage", "-name", "other", "-geometry", "+1100+900",
                                  "other window"], env=g.env, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        try:
            w = g.find_window("other")
            g.xdotool("windowfocus", "--sync", w)
            g.wait_log("Paused at score", timeout=5)
            # The focus back alone does not resume.
            g.focus()
            time.sleep(1.0)
            assert not any(l.startswith("Resumed") for l in g.log_lines()), g.log_lines()
            g.key("p")
            g.wait_log("Resumed at score", timeout=5)
            assert g.quit_with_escape(10) == 0, g.stderr()
        finally:
            other.terminate()
            other.wait(5)


# Where the Game Over panel's red "Game Over" stands at 1024 x 768.
GAME_OVER_WORDS = (240, 25, 790, 135)


def red_in(path, box):
    """Pixels of the panel's red (green and blue alike, well below red), veiled or not;
    the orange of fire has far less blue than green."""
    from PIL import Image
    img = Image.open(path).convert("RGB").crop(box)
    return sum(1 for r, g, b in img.getdata() if r > 60 and r - g > 50 and abs(g - b) < 25)


def test_a_menu_after_game_over_hides_the_panel():
    with Game(seed=ROUND_SEED) as g:
        g.ready()
        g.mousemove(1000, 740)  # the aim marker waits in a corner, away from the rows
        g.wait_log("Round over at score ", timeout=150)
        time.sleep(3.0)  # the panel grows in
        # The round enters the empty table: the name is confirmed before P pauses.
        g.hold_until_logged("Return", "kept under the name")
        over = g.keep_shot("pause_game_over.png")
        assert red_in(over, GAME_OVER_WORDS) > 500, red_in(over, GAME_OVER_WORDS)
        g.hold_until_logged("p", "Paused at score")
        screens = [("menu", None), ("options", "Menu: Options"), ("controls", "Menu: Controls"),
                   ("scores", "Menu: High scores")]
        for name, opened in screens:
            if opened:
                g.key("Down", hold=0.3)
                time.sleep(0.2)
                g.hold_until_logged("Return", opened)
            time.sleep(0.4)
            shot = g.keep_shot("pause_after_game_over_%s.png" % name)
            assert red_in(shot, GAME_OVER_WORDS) < 20, (name, red_in(shot, GAME_OVER_WORDS))
            if opened:
                g.hold_until_logged("Escape", "Menu: Paused")
        assert g.quit_with_escape(10) == 0, g.stderr()


if __name__ == "__main__":
    run_tests([test_p_freezes_the_world_and_p_starts_it_again, test_focus_loss_pauses_until_p,
               test_a_menu_after_game_over_hides_the_panel])
