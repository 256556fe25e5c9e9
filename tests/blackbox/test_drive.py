"""Driving the tank in the real game: the scene and HUD show, W moves the tank,
the turret follows the pointer, F12 does nothing before Game Over, Escape quits."""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from harness import ROUND_SEED, SCREENSHOT_NAME, Game, keep_file, run_tests  # noqa: E402

# Where the tank starts, in pixels of the 1024 x 768 window (one pixel per unit).
TANK_X, TANK_Y = 400, 400


class Shot:
    """A screenshot cropped to the game window, as rows of RGB bytes."""

    def __init__(self, path, left, top, width, height):
        self.path = path
        self.width, self.height = width, height
        raw = subprocess.run(["convert", path, "-crop", "%dx%d+%d+%d" % (width, height, left, top),
                              "+repage", "-depth", "8", "rgb:-"],
                             stdout=subprocess.PIPE, check=True, timeout=30).stdout
        assert len(raw) == width * height * 3, (len(raw), width, height)
        self.raw = raw

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return self.raw[i], self.raw[i + 1], self.raw[i + 2]

    def box(self, x0, y0, x1, y1):
        for y in range(y0, y1):
            for x in range(x0, x1):
                yield self.pixel(x, y)

    def brightness(self, x0, y0, x1, y1):
        px = list(self.box(x0, y0, x1, y1))
        return sum(sum(p) for p in px) / (3.0 * len(px))

    def count(self, test, x0=0, y0=0, x1=None, y1=None):
        x1 = self.width if x1 is None else x1
        y1 = self.height if y1 is None else y1
        return sum(1 for p in self.box(x0, y0, x1, y1) if test(p))


def changed_share(a, b, x0, y0, x1, y1):
    """Share of pixels in the box that changed clearly between two shots."""
    changed = total = 0
    for pa, pb in zip(a.box(x0, y0, x1, y1), b.box(x0, y0, x1, y1)):
        total += 1
        if max(abs(pa[i] - pb[i]) for i in range(3)) > 40:
            changed += 1
    return changed / float(total)


def is_magenta(p):  # the placeholder picture's colour
    return p[0] > 200 and p[1] < 60 and p[2] > 200


def is_black(p):
    return p[0] < 8 and p[1] < 8 and p[2] < 8


def is_white(p):
    return p[0] > 235 and p[1] > 235 and p[2] > 235


def visible_window(g):
    # The game is the one visible window of that name (a hidden helper window shares it).
    end = time.time() + 15
    while time.time() < end:
        out = g.xdotool("search", "--onlyvisible", "--name", "^Vornheld$", check=False).split()
        if out:
            g.window = out[0]
            return out[0]
        time.sleep(0.1)
    raise AssertionError("no visible Vornheld window")


def window_origin(g):
    out = g.xdotool("getwindowgeometry", g.window)
    for line in out.splitlines():
        if "Position:" in line:
            x, y = line.split(":")[1].split("(")[0].strip().split(",")
            return int(x), int(y)
    raise AssertionError("no position in %r" % out)


def take(g, name):
    path = g.keep_shot(name + ".png")
    left, top = window_origin(g)
    w, h = g.window_size()
    return Shot(path, left, top, w, h)


def test_drive_aim_and_look():
    # Pictures are only taken while the game runs (jeeps soon wear the tank down);
    # they are read after it has quit.
    with Game(seed=ROUND_SEED) as g:
        g.wait_log("Timer started")
        visible_window(g)
        assert g.window_size() == (1024, 768)
        g.focus()

        # Aim straight up, then straight down, with the tank standing still.
        g.mousemove(TANK_X, 100)
        time.sleep(0.7)
        up = take(g, "aim_up")
        g.mousemove(TANK_X, 700)
        time.sleep(0.7)
        down = take(g, "aim_down")
        assert g.running(), g.stderr()

        # One second of throttle: the tank leaves its place and rolls on to the right.
        g.keydown("w")
        time.sleep(1.0)
        g.keyup("w")
        time.sleep(0.4)
        moved = take(g, "after_drive")

        # F12 saves nothing before Game Over, and the game goes on. The round's seed
        # decides how long a tank lasts: one already destroyed proves nothing here.
        g.key("F12", hold=0.4)
        time.sleep(0.5)
        ended = any(l.startswith("Round over at score ") for l in g.log_lines())
        if not ended:
            assert g.saved_screenshots() == [], g.saved_screenshots()
        assert g.running(), g.stderr()

        # Escape saves nothing either; a panel saved after Game Over is the other test's.
        assert g.quit_with_escape() == 0, g.stderr()
        if not ended:
            assert g.saved_screenshots() == [], g.saved_screenshots()
        lines = g.log_lines()
        assert not [l for l in lines if "couldn't be loaded" in l or "Missing" in l], lines

    # The barrel reaches past the hull on the side of the pointer.
    above = (TANK_X - 6, 348, TANK_X + 6, 368)
    below = (TANK_X - 6, 432, TANK_X + 6, 452)
    assert up.brightness(*above) < down.brightness(*above) - 25, \
        (up.brightness(*above), down.brightness(*above))
    assert down.brightness(*below) < up.brightness(*below) - 25, \
        (down.brightness(*below), up.brightness(*below))

    hull = (TANK_X - 25, TANK_Y - 22, TANK_X + 25, TANK_Y + 22)
    assert changed_share(down, moved, *hull) > 0.4, changed_share(down, moved, *hull)
    ahead = (TANK_X + 60, TANK_Y - 20, TANK_X + 360, TANK_Y + 20)
    assert changed_share(down, moved, *ahead) > 0.1, changed_share(down, moved, *ahead)
    # The score counts up with every tick.
    assert changed_share(up, moved, 15, 15, 200, 40) > 0.02

    # Everything shows, with no placeholder anywhere: the desert covers the
    # window, and the title and the HUD are written on it.
    for shot in (up, down, moved):
        assert shot.count(is_magenta) == 0, shot.path
        assert shot.count(is_black) < shot.width * shot.height // 100, shot.path
    assert up.count(is_white, 1024 - 210, 768 - 55, 1024 - 10, 768 - 8) > 60, "no title"
    assert up.count(is_white, 15, 15, 160, 40) > 40, "no score"
    assert up.count(is_white, 540, 768 - 70, 620, 768 - 20) > 40, "no ammo count"


def test_f12_after_game_over_saves_the_panel():
    # Standing still in the middle, the tank is worn down by the jeeps' fire;
    # F12 is pressed every second and writes nothing until the game is over.
    with Game(seed=ROUND_SEED) as g:
        g.wait_log("Timer started")
        visible_window(g)
        g.focus()
        g.mousemove(900, 100)
        first = None
        end = time.time() + 150
        while time.time() < end and not first:
            before = time.localtime()
            g.key("F12", hold=0.4)  # long enough for a slow tick to see it
            time.sleep(0.3)
            shots = g.saved_screenshots()
            assert len(shots) <= 1, shots
            first = shots[0] if shots else None
            if not first:
                assert g.running(), g.stderr()
                time.sleep(0.7)
        assert first, "the tank was never destroyed"
        after = time.localtime()

        m = SCREENSHOT_NAME.match(first)
        assert m, first
        date = tuple(int(v) for v in m.groups()[:3])
        assert date in ((before.tm_mday, before.tm_mon, before.tm_year),
                        (after.tm_mday, after.tm_mon, after.tm_year)), first
        for part in m.groups()[:6]:
            assert part == str(int(part)), first  # no leading zeros

        # Each later press writes the panel again, under a name of its own.
        time.sleep(1.1)
        g.key("F12", hold=0.4)
        end = time.time() + 5
        while len(g.saved_screenshots()) < 2 and time.time() < end:
            time.sleep(0.1)
        assert len(g.saved_screenshots()) == 2, g.saved_screenshots()
        time.sleep(2.0)  # the panel has grown and faded in after 150 ticks
        screen = take(g, "game_over")

        saved = os.path.join(g.workdir, first)
        size = subprocess.run(["identify", "-format", "%wx%h", saved], stdout=subprocess.PIPE,
                              check=True, timeout=30).stdout.decode()
        assert size == "600x300", size
        panel = Shot(saved, 0, 0, 600, 300)
        keep_file(saved, "panel.png")

        assert g.quit_with_escape() == 0, g.stderr()

    # The panel: "Game Over" in red over the score in white, on a clear ground.
    reddish = lambda p: p[0] > 200 and p[1] < 120 and p[2] < 120  # noqa: E731
    assert panel.count(reddish, 0, 0, 600, 120) > 500
    assert panel.count(is_white, 0, 200, 600, 300) > 300
    # On screen the panel has grown to its full size at the top of the view, above
    # the score table, and the HUD's hint shows at the bottom.
    assert screen.count(reddish, 212, 20, 812, 140) > 500
    assert screen.count(is_white, 512 - 200, 768 - 40, 512 + 200, 768 - 5) > 100


if __name__ == "__main__":
    run_tests([test_drive_aim_and_look, test_f12_after_game_over_saves_the_panel])
