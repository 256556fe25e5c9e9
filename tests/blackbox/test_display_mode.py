"""Full screen at any time: F11 and Alt+Enter switch the window to the screen's size
and back under a window manager, and the HUD follows the new corners."""
import contextlib
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from harness import Game, run_tests  # noqa: E402

SCREEN = (1280, 1024)
WINDOW = (1024, 768)


@contextlib.contextmanager
def window_manager(g):
    # Switching needs a window manager; this test alone brings one.
    wm = subprocess.Popen(["openbox"], env=g.env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    try:
        yield wm
    finally:
        wm.terminate()
        wm.wait(5)


def wait_size(g, size, timeout=10):
    end = time.time() + timeout
    while time.time() < end:
        if g.window_size() == size:
            return
        time.sleep(0.2)
    raise AssertionError("window is %s, not %s; log:\n%s"
                         % (g.window_size(), size, "\n".join(g.log_lines())))


def bright_in(path, box):
    """Pixels near white inside box (x0, y0, x1, y1) of a screenshot."""
    from PIL import Image
    img = Image.open(path).convert("RGB").crop(box)
    return sum(1 for p in img.getdata() if min(p) > 230)


def start(g):
    g.wait_log("Timer started")
    g.wait_window()


def test_switch_keys_go_full_screen_and_back():
    with Game() as g:
        start(g)
        with window_manager(g):
            g.focus()
            time.sleep(0.5)
            for keys in (["F11"], ["alt+Return"]):
                g.focus()
                # Held until the game switches: a loaded machine's tick can miss a tap.
                g.hold_until_logged(keys[0], "Entering full screen")
                wait_size(g, SCREEN)
                g.wait_log("Display resized to 1280 x 1024")
                time.sleep(0.5)
                shot = g.keep_shot("display_full_%s.png" % keys[0].replace("+", "_"))
                # The title sits in the screen's lower right corner, the score in the upper left.
                assert bright_in(shot, (1280 - 260, 1024 - 60, 1280, 1024)) > 100, shot
                assert bright_in(shot, (0, 0, 200, 45)) > 100, shot
                # The old corner of the window holds no title now.
                assert bright_in(shot, (1024 - 260, 768 - 60, 1024, 768)) < 30, shot
                g.focus()
                g.hold_until_logged(keys[0], "Leaving full screen")
                wait_size(g, WINDOW)
            # The window may reach its size a tick before the game logs it.
            end = time.time() + 5
            while True:
                lines = g.log_lines()
                back = sum("Display resized to 1024 x 768" in l for l in lines)
                if back >= 2 or time.time() > end:
                    break
                time.sleep(0.2)
            assert back >= 2, lines
            assert not any(l.startswith("Paused") for l in lines), lines
            g.focus()
            assert g.quit_with_escape(10) == 0, g.stderr()


def test_dragged_size_rebuilds_the_view():
    with Game() as g:
        start(g)
        with window_manager(g):
            g.xdotool("windowsize", g.window, 800, 600)
            g.wait_log("Display resized to 800 x 600")
            g.focus()
            assert g.quit_with_escape(10) == 0, g.stderr()


def rows_differ(first, second, size):
    """Pixels that differ clearly between two screenshots in the band of the Options
    rows (the title, the footer and the aim marker's corner left out)."""
    from PIL import Image, ImageChops
    w, h = size
    box = (int(w * 0.05), int(h * 0.25), int(w * 0.95), int(h * 0.6))
    a = Image.open(first).convert("RGB").crop(box)
    b = Image.open(second).convert("RGB").crop(box)
    return sum(1 for p in ImageChops.difference(a, b).getdata() if max(p) > 60)


def test_options_full_screen_row_follows_the_switch_keys():
    with Game() as g:
        start(g)
        with window_manager(g):
            g.focus()
            time.sleep(0.5)
            g.mousemove(WINDOW[0] - 4, WINDOW[1] - 4)  # off the rows
            g.hold_until_logged("p", "Paused at score")
            g.key("Down", hold=0.3)
            g.hold_until_logged("Return", "Menu: Options")
            for size, name in ((SCREEN, "full"), (WINDOW, "window")):
                # F11 with the Options screen open: its row says so at once...
                g.focus()
                resized = sum("Display resized to %d x %d" % size in l for l in g.log_lines())
                g.hold_until_logged("F11", "Entering full screen" if size == SCREEN
                                    else "Leaving full screen")
                wait_size(g, size)
                end = time.time() + 5
                while sum("Display resized to %d x %d" % size in l
                          for l in g.log_lines()) <= resized and time.time() < end:
                    time.sleep(0.2)
                time.sleep(0.5)
                switched = g.keep_shot("options_f11_%s.png" % name)
                # ...as it does on the screen opened afresh.
                g.hold_until_logged("Escape", "Menu: Paused")
                g.hold_until_logged("Return", "Menu: Options")
                time.sleep(0.5)
                reopened = g.keep_shot("options_reopened_%s.png" % name)
                differ = rows_differ(switched, reopened, size)
                assert differ < 30, (name, differ, switched, reopened)
            g.focus()
            g.hold_until_logged("Escape", "Menu: Paused")
            assert g.quit_with_escape(10) == 0, g.stderr()


def test_options_full_screen_lasts_to_the_next_start_and_f11_still_switches():
    from test_menus import OPTIONS_ROWS, click_until_logged, main_row, wide_row
    with Game() as g:
        start(g)
        with window_manager(g):
            g.focus()
            time.sleep(0.5)
            g.hold_until_logged("p", "Paused at score")
            click_until_logged(g, 512, main_row(1), "Menu: Options")
            click_until_logged(g, 512, wide_row(OPTIONS_ROWS.index("Full screen")), "Display/Windowed = 0")
            wait_size(g, SCREEN)
            g.focus()
            g.hold_until_logged("Escape", "Menu: Paused")
            assert g.quit_with_escape(10) == 0, g.stderr()
            with open(os.path.join(g.workdir, "Settings.ini")) as f:
                saved = f.read()
            assert re.search(r"^Windowed = 0$", saved, re.M), saved

            # The next start is the same full screen, and the keys still switch it.
            os.remove(g.log_path())
            g.start()
            start(g)
            wait_size(g, SCREEN)
            g.focus()
            time.sleep(0.5)
            g.hold_until_logged("F11", "Leaving full screen")
            wait_size(g, WINDOW)
            g.focus()
            g.hold_until_logged("F11", "Entering full screen")
            wait_size(g, SCREEN)
            lines = g.log_lines()
            assert not any("couldn't be created" in l for l in lines), lines
            g.focus()
            assert g.quit_with_escape(10) == 0, g.stderr()


def visible_named_windows(g):
    """The names of the visible windows that have one (the game's, and any box over it)."""
    ids = g.xdotool("search", "--onlyvisible", "--name", ".", check=False).split()
    return [g.xdotool("getwindowname", w, check=False).strip() for w in ids]


def xwininfo_size(g):
    out = subprocess.run(["xwininfo", "-id", g.window or g.wait_window()], env=g.env,
                         stdout=subprocess.PIPE, check=True, timeout=20).stdout.decode()
    width = int(re.search(r"Width: (\d+)", out).group(1))
    height = int(re.search(r"Height: (\d+)", out).group(1))
    return width, height


# (settings, the window's size, a log line that must show, one that must not)
START_SIZES = [
    # This Xvfb's Mesa refuses V-sync: only V-sync goes, the size stays.
    ({"VSync": "1"}, WINDOW, "V-sync was refused",
     "Requested Display couldn't be created"),
    # A size no screen here holds: the small window, said in the log.
    ({"Width": "4000", "Height": "3000"}, (640, 480),
     "Warning: Requested Display couldn't be created, defaulting to 640x480 in Windowed Mode.",
     "V-sync was refused"),
    ({"Width": "4000", "Height": "3000", "VSync": "1"}, (640, 480),
     "Warning: Requested Display couldn't be created, defaulting to 640x480 in Windowed Mode.",
     None),
]


def test_the_window_keeps_its_size_when_only_v_sync_is_refused():
    for display, size, shown, absent in START_SIZES:
        with Game(settings={"Display": display}) as g:
            # A box would stop the start before the timer.
            g.wait_log("Timer started")
            g.wait_window()
            time.sleep(0.5)
            lines = g.log_lines()
            assert any(shown in l for l in lines), (display, lines)
            assert absent is None or not any(absent in l for l in lines), (display, lines)
            assert xwininfo_size(g) == size, (display, xwininfo_size(g))
            assert visible_named_windows(g) == ["Vornheld"], (display, visible_named_windows(g))
            g.focus()
            assert g.quit_with_escape(10) == 0, (display, g.stderr())


if __name__ == "__main__":
    run_tests([test_the_window_keeps_its_size_when_only_v_sync_is_refused,
               test_switch_keys_go_full_screen_and_back, test_dragged_size_rebuilds_the_view,
               test_options_full_screen_row_follows_the_switch_keys,
               test_options_full_screen_lasts_to_the_next_start_and_f11_still_switches])
