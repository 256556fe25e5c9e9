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


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def wait_file_line(path, text, timeout=20):
    end = time.time() + timeout
    while time.time() < end:
        if os.path.exists(path) and text in read_bytes(path).decode("utf-8", "replace").splitlines():
            return
        time.sleep(0.05)
    raise AssertionError("%s never showed %r" % (path, text))


def test_two_copies_in_one_folder_each_keep_a_whole_log():
    with Game() as a:
        a.ready()
        with Game(beside=a) as b:
            # The second copy finds gamelog.txt in use and names its own log first.
            first = b.wait_output("Log: ").strip()
            assert first == "Log: gamelog-2.txt (gamelog.txt is in use by another copy)", first
            wait_file_line(os.path.join(a.workdir, "gamelog-2.txt"), "Timer started")
            b.wait_window()
            time.sleep(1.0)
            assert a.running() and b.running(), (a.stderr(), b.stderr())
            assert b.stdout().splitlines()[0] == first, b.stdout()[:300]
            # Both log on: the first copy's round and the second one's quit.
            a.focus()
            assert a.quit_with_escape(10) == 0, a.stderr()
            b.focus()
            assert b.quit_with_escape(10) == 0, b.stderr()
            for log, copy in (("gamelog.txt", a), ("gamelog-2.txt", b)):
                data = read_bytes(os.path.join(a.workdir, log))
                assert b"\0" not in data, (log, data[:200])
                lines = data.decode().splitlines()
                assert lines[0] == "Log started", (log, lines[:3])
                assert lines.count("Log started") == 1, (log, lines)
                assert in_order(lines, STARTUP_LINES), (log, lines)
                # The whole run: every line the copy wrote to standard output, in order.
                out = [l for l in copy.stdout().splitlines() if not l.startswith("Log: ")]
                assert lines == out, (log, lines, out)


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
               test_two_copies_in_one_folder_each_keep_a_whole_log,
               test_missing_settings_runs_on_defaults_without_v_sync_at_the_size_asked,
               test_unusable_fps_and_aspect_ratio_fall_back_with_warnings,
               test_window_destroyed_from_outside_ends_the_game])
