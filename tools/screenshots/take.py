#!/usr/bin/env python3
"""Plays the real game under a private Xvfb and keeps two pictures of its window for the
README: a busy moment of a fight and the Game Over panel.

    python3 tools/screenshots/take.py OUT_DIR      (scripts/screenshots.sh builds first)

The game draws its background picture one to one, so comparing a grabbed frame with
that picture shows everything on the sand. The fight: the tank drives figures of eight,
both buttons fire at wherever something new appeared since the previous grab (a jeep,
most likely), and of the frames grabbed every second or so the one with the most on it
wins: pixels off the bare sand, fire and flashes counting extra. Then the tank is steered
into the middle and stands still until the jeeps destroy it, and the panel is grabbed
once it has grown in.

KEEP_FRAMES=folder keeps every weighed frame there, named by its points."""
import math
import os
import subprocess
import sys
import time

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "blackbox"))
from harness import GAME_DIR, Game  # noqa: E402

FIGHT_SECONDS = 40
GRAB_EVERY = 0.8
CIRCLE_SECONDS = 2.6
FIRST_GRAB_AFTER = 8          # jeeps need a few seconds to arrive
GAME_OVER_TIMEOUT = 120
PANEL_GROWS_IN = 3.0          # seconds from Game Over until the panel stands still
MAX_PNG_BYTES = 600 * 1024


def grab(g):
    """The game window's pixels (the window only, not the X screen around it)."""
    r = subprocess.run(["import", "-window", g.window, "-depth", "8", "rgb:-"], env=g.env,
                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=30, check=True)
    return np.frombuffer(r.stdout, np.uint8).reshape(768, 1024, 3)


# The HUD's corners and bottom bar: never a target, and no part of what is going on.
HUD = [(0, 0, 300, 130), (760, 0, 1024, 110), (0, 680, 1024, 768)]


def off_sand(frame, background, threshold=40):
    """Pixels that are not the bare sand, the HUD left out."""
    mask = np.abs(frame.astype(np.int16) - background).sum(axis=2) > threshold
    for x0, y0, x1, y1 in HUD:
        mask[y0:y1, x0:x1] = False
    return mask


def hot(frame, mask):
    """Fire, explosions and muzzle flashes: bright orange to white, where no sand is."""
    f = frame.astype(np.int16)
    r, g, b = f[..., 0], f[..., 1], f[..., 2]
    return mask & (r > 200) & (((r - g > 60) & (b < 110)) | ((g > 200) & (b > 170)))


def busyness(frame, background):
    """How much is going on: pixels clearly off the sand (faint track prints left out),
    fire and flashes counting thirty times; halved when the tank is not well in view."""
    mask = off_sand(frame, background, 120)
    score = mask.sum() + 30 * hot(frame, off_sand(frame, background)).sum()
    tank = tank_position(frame, mask)
    if not tank or not (90 < tank[0] < 1024 - 90 and 90 < tank[1] < 768 - 90):
        score //= 2
    return int(score)


def tank_position(frame, mask):
    """The middle of the olive hull and turret: the densest patch of dark olive (a jeep
    tinted green is paler and smaller)."""
    f = frame.astype(np.int16)
    r, g, b = f[..., 0], f[..., 1], f[..., 2]
    olive = mask & (g > r + 6) & (g > b + 35) & (g < 150)
    # olive pixels in every 80-pixel square, 8 pixels apart, from the summed-area table
    table = np.pad(olive.cumsum(0).cumsum(1), ((1, 0), (1, 0)))
    box = 80
    sums = (table[box::8, box::8] - table[:-box:8, box::8]
            - table[box::8, :-box:8] + table[:-box:8, :-box:8])
    if sums.max() < 150:
        return None
    row, col = np.unravel_index(np.argmax(sums), sums.shape)
    ys, xs = np.nonzero(olive[row * 8:row * 8 + box, col * 8:col * 8 + box])
    return float(np.median(xs) + col * 8), float(np.median(ys) + row * 8)


def target(previous, frame, background):
    """Where a jeep probably is: the 64-pixel cell where most new things stand (off the
    sand now, and changed since the previous grab), away from the tank itself."""
    if previous is None:
        return None
    mask = off_sand(frame, background)
    moved = mask & (np.abs(frame.astype(np.int16) - previous).sum(axis=2) > 90)
    tank = tank_position(frame, mask)
    cells = moved.reshape(12, 64, 16, 64).sum(axis=(1, 3)).astype(np.float64)
    if tank:
        cy, cx = np.mgrid[0:12, 0:16] * 64 + 32
        cells[np.hypot(cx - tank[0], cy - tank[1]) < 110] = 0
    if cells.max() < 150:
        return None
    row, col = np.unravel_index(np.argmax(cells), cells.shape)
    return int(col * 64 + 32), int(row * 64 + 32)


def save_png(frame, path):
    """A PNG at full colour when it is small enough, else reduced to 256 colours (the
    octree keeps the sand's ripples and the fire's shades best)."""
    image = Image.fromarray(frame)
    image.save(path, optimize=True)
    if os.path.getsize(path) > MAX_PNG_BYTES:
        image.quantize(256, method=Image.Quantize.FASTOCTREE,
                       dither=Image.Dither.NONE).save(path, optimize=True)
    return os.path.getsize(path)


def fight(g, background):
    """Drives, fires at whatever moves; returns the busiest frame grabbed."""
    best, best_score, grabs = None, -1, 0
    previous, aim = None, None
    g.keydown("w")
    g.mousedown(1)
    g.mousedown(3)
    turn = None
    begin = time.time()
    next_grab = begin + GRAB_EVERY
    try:
        while time.time() - begin < FIGHT_SECONDS:
            assert g.running(), g.stderr()
            t = time.time() - begin
            # figures of eight: one full circle to the left, one to the right (a circle
            # takes the tank about 2.6 s), so it stays in view near the middle
            want = ("a", "d")[int(t / CIRCLE_SECONDS) % 2]
            if want != turn:
                if turn:
                    g.keyup(turn)
                g.keydown(want)
                turn = want
            if time.time() >= next_grab:
                next_grab = time.time() + GRAB_EVERY
                frame = grab(g)
                if round_over(g):
                    break  # the tank did not last: this frame may show its end
                aim = target(previous, frame, background)
                previous = frame
                if t >= FIRST_GRAB_AFTER:
                    score = busyness(frame, background)
                    grabs += 1
                    if os.environ.get("KEEP_FRAMES"):
                        Image.fromarray(frame).save(os.path.join(
                            os.environ["KEEP_FRAMES"], "f%02d_%d.png" % (grabs, score)))
                    if score > best_score:
                        best, best_score = frame, score
            if aim:
                # a little jitter: the machine gun's stream sweeps across the target
                g.mousemove(aim[0] + int(20 * math.sin(t * 7)),
                            aim[1] + int(20 * math.cos(t * 5)))
            else:
                # nothing seen moving: the aim circles the field
                g.mousemove(int(512 + 420 * math.cos(t * 1.3)),
                            int(384 + 330 * math.sin(t * 1.3)))
            time.sleep(0.05)
    finally:
        if turn:
            g.keyup(turn)
        g.mouseup(3)
        g.mouseup(1)
        g.keyup("w")
    print("fight: %d frames weighed, the busiest has %d points" % (grabs, best_score))
    return best


def round_over(g):
    return any(line.startswith("Round over at score ") for line in g.log_lines())


def drive_to_middle(g, background, seconds=10):
    """Steers the tank into the middle of the view, where its wreck will lie: the heading
    is read from where the tank moved between two grabs."""
    middle = (512, 384)
    g.keydown("w")
    turn, last = None, None
    end = time.time() + seconds
    try:
        while time.time() < end and not round_over(g):
            frame = grab(g)
            tank = tank_position(frame, off_sand(frame, background))
            if tank and abs(tank[0] - middle[0]) < 220 and abs(tank[1] - middle[1]) < 150:
                break
            want = None
            if tank and last and math.hypot(tank[0] - last[0], tank[1] - last[1]) > 4:
                heading = math.atan2(tank[1] - last[1], tank[0] - last[0])
                wanted = math.atan2(middle[1] - tank[1], middle[0] - tank[0])
                off = (wanted - heading + math.pi) % (2 * math.pi) - math.pi
                if abs(off) > 0.25:
                    want = "d" if off > 0 else "a"  # y runs down: clockwise is right
            if want != turn:
                if turn:
                    g.keyup(turn)
                if want:
                    g.keydown(want)
                turn = want
            last = tank
            time.sleep(0.1)
    finally:
        if turn:
            g.keyup(turn)
        g.keyup("w")


def wait_game_over(g):
    end = time.time() + GAME_OVER_TIMEOUT
    while time.time() < end:
        assert g.running(), g.stderr()
        if round_over(g):
            return
        time.sleep(0.3)
    raise SystemExit("the tank survived %d s of standing still" % GAME_OVER_TIMEOUT)


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    background = np.asarray(Image.open(os.path.join(GAME_DIR, "Data", "Graphics",
                                                    "Background.png")).convert("RGB"), np.int16)
    with Game() as g:
        g.wait_log("Timer started", timeout=60)
        g.wait_window(timeout=30)
        g.focus()
        w, h = g.window_size()
        if (w, h) != (1024, 768):
            raise SystemExit("the game window is %d x %d, not 1024 x 768" % (w, h))

        play = fight(g, background)
        if play is None:
            raise SystemExit("the tank was destroyed before the fight got going")
        size = save_png(play, os.path.join(out, "play.png"))
        print("wrote %s (%d KB)" % (os.path.join(out, "play.png"), size // 1024))

        # Standing in the open, the tank is shot to pieces; the aim marker waits aside.
        drive_to_middle(g, background)
        g.mousemove(900, 600)
        begin = time.time()
        wait_game_over(g)
        print("game over after %.0f s of standing" % (time.time() - begin))
        time.sleep(PANEL_GROWS_IN)
        size = save_png(grab(g), os.path.join(out, "gameover.png"))
        print("wrote %s (%d KB)" % (os.path.join(out, "gameover.png"), size // 1024))

        g.key("Escape")
        status = g.wait_exit(30)
        if status != 0:
            raise SystemExit("the game ended with status %s" % status)


if __name__ == "__main__":
    main()
