"""The pause on the real binary: P freezes the field and the score and starts them again,
and a window that loses the keyboard focus pauses until P."""
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from harness import Game, run_tests  # noqa: E402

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
    with Game() as g:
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
    with Game() as g:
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


if __name__ == "__main__":
    run_tests([test_p_freezes_the_world_and_p_starts_it_again, test_focus_loss_pauses_until_p])
