"""Start-up, the log, settings fallbacks and Escape, on the real binary."""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from harness import ROUND_SEED, Game, run_tests  # noqa: E402

STARTUP_LINES = ["Log started", "Reading from config", "Allegro installed succesfully",
                 "Timer started"]


def in_order(lines, wanted):
    pos = 0
    for line in lines:
        if pos < len(wanted) and line == wanted[pos]:
            pos += 1
    return pos == len(wanted)


def test_startup_log_window_and_escape():
    with Game() as g:
        g.wait_log("Timer started")
        g.wait_window()
        time.sleep(1.0)
        assert g.running(), g.stderr()
        lines = g.log_lines()
        assert lines[0] == "Log started", lines
        assert in_order(lines, STARTUP_LINES), lines
        # No sound device on the test machine: a warning, then the game keeps running.
        warnings = [l for l in lines if l.startswith("Warning: ") and "sound" in l.lower()]
        assert warnings, lines
        assert g.window_size() == (1024, 768)
        g.focus()
        start = time.time()
        status = g.quit_with_escape(5)
        assert status == 0, (status, g.stderr())
        assert time.time() - start < 2.0, time.time() - start
        # Standard output carries the same lines (it is flushed at exit).
        out = g.stdout().splitlines()
        assert in_order(out, STARTUP_LINES), out
        assert out[:len(lines)] == lines, (out, lines)


def test_without_a_sound_device_the_log_says_once_that_sounds_are_not_loaded():
    # The music at the start, then the missile's and the machine gun's sounds.
    with Game(seed=ROUND_SEED) as g:
        g.ready()
        g.mousemove(800, 300)
        g.mousedown(1)
        g.mousedown(3)
        g.wait_log("Loaded Data/Graphics/Missile.png correctly.")  # a shot has left
        time.sleep(1.0)
        g.mouseup(3)
        g.mouseup(1)
        time.sleep(0.5)
        lines = g.log_lines()
        assert g.quit_with_escape(10) == 0, g.stderr()
    assert "Warning: No sound device found, the game runs without sound." in lines, lines
    assert lines.count("Sounds are not loaded: the game runs without sound.") == 1, lines
    # Nothing that reads like a fault of the data.
    assert not [l for l in lines if "Data/Sounds/" in l or "Data/Musics/" in l], lines


def test_second_run_truncates_the_log():
    with Game() as g:
        g.wait_log("Timer started")
        g.focus()
        assert g.quit_with_escape(5) == 0
        g.start()
        g.wait_log("Timer started")
        g.focus()
        assert g.quit_with_escape(5) == 0
        lines = g.log_lines()
        assert lines.count("Log started") == 1, lines
        assert lines[0] == "Log started"


def test_missing_settings_runs_on_defaults_without_v_sync_at_the_size_asked():
    # Defaults ask for vsync, which Xvfb refuses: only V-sync goes, and the log alone says so.
    with Game(settings=False, title="Application") as g:
        g.wait_log("Timer started")  # a box would have stopped the start before it
        lines = g.log_lines()
        assert ("Warning: V-sync was refused; the display is made with V-sync left to the "
                "driver.") in lines, lines
        assert not any("640x480" in l for l in lines), lines
        g.wait_window()
        assert g.window_size() == (1024, 768)
        time.sleep(0.5)
        assert g.running()
        g.focus()
        assert g.quit_with_escape(5) == 0


def test_unusable_fps_and_aspect_ratio_fall_back_with_warnings():
    with Game(settings={"Game": {"FPS": "0", "WindowTitle": "Odd Settings"},
                        "Display": {"AspectRatio": "0"}}, title="Odd Settings") as g:
        # The FPS warning comes once the display exists, so it shows its box.
        g.close_message_box("Warning")
        g.wait_log("Timer started")
        lines = g.log_lines()
        assert any(l.startswith("Warning: ") and "FPS" in l for l in lines), lines
        assert any(l.startswith("Warning: ") and "AspectRatio" in l for l in lines), lines
        g.wait_window()
        time.sleep(1.0)
        assert g.running(), g.stderr()
        g.focus()
        assert g.quit_with_escape(5) == 0


# Destroys a window from a client of its own, as a window manager or another
# program may; X then sends no close request to the game.
DESTROY_WINDOW = """
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
dpy = x.XOpenDisplay(None)
assert dpy
x.XDestroyWindow(dpy, int(sys.argv[1]))
x.XSync(dpy, 0)
"""


def test_window_destroyed_from_outside_ends_the_game():
    with Game() as g:
        g.wait_log("Timer started")
        w = g.wait_window()
        time.sleep(1.0)
        subprocess.run([sys.executable, "-c", DESTROY_WINDOW, w], env=g.env, check=True,
                       timeout=20)
        status = g.wait_exit(5)
        assert status == 0, (status, g.stderr()[-2000:])
        assert "The window was destroyed, the game ends." in g.log_lines(), g.log_lines()[-5:]


if __name__ == "__main__":
    run_tests([test_startup_log_window_and_escape, test_second_run_truncates_the_log,
               test_missing_settings_runs_on_defaults_without_v_sync_at_the_size_asked,
               test_unusable_fps_and_aspect_ratio_fall_back_with_warnings,
               test_window_destroyed_from_outside_ends_the_game])
