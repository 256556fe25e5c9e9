"""Combat on the real binary: the right button destroys jeeps, and a tank left standing
is shot to pieces, shows the Game Over panel and saves it with F12."""
import math
import os
import struct
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from harness import NULL_SOUND, ROUND_SEED, SCREENSHOT_NAME, Game, keep_file, run_tests  # noqa: E402


def press_f12(g):
    g.key("F12")
    time.sleep(0.4)
    return g.saved_screenshots()


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", head
    return struct.unpack(">II", head[16:24])


def escape_ends_cleanly(g):
    status = g.quit_with_escape(10)
    assert status == 0, (status, g.stderr())


def test_right_button_destroys_jeeps():
    with Game(seed=ROUND_SEED, env=NULL_SOUND) as g:  # an explosion's sound loads when first heard
        g.ready()
        g.mousemove(700, 384)
        g.mousedown(3)
        found = []
        begin = time.time()
        step = 0
        # Sweep the unlimited missiles round the tank until jeeps blow up.
        while time.time() - begin < 40 and not found:
            a = step * 0.3
            g.mousemove(int(400 + 300 * math.cos(a)), int(400 + 300 * math.sin(a)))
            step += 1
            time.sleep(0.1)
            found = [l for l in g.log_lines() if "Data/Sounds/Explosion" in l]
        assert found, "no explosion within 40 s; log:\n" + "\n".join(g.log_lines())
        # F12 saves only after Game Over: nothing saved means the tank still stands,
        # so the explosions were jeeps.
        assert press_f12(g) == [], "the tank was already destroyed"
        time.sleep(1.0)
        g.keep_shot("combat_fight.png")
        g.mouseup(3)
        assert g.running(), g.stderr()
        lines = g.log_lines()
        for picture in ("Data/Graphics/JeepPiece", "Data/Graphics/Crater",
                        "Data/Graphics/Explosion"):
            assert any(picture in l for l in lines), (picture, lines)
        assert not any(l.startswith("Error: ") for l in lines), lines
        escape_ends_cleanly(g)


def test_standing_tank_is_destroyed_and_f12_saves_the_panel():
    with Game(seed=ROUND_SEED) as g:
        g.ready()
        g.mousemove(512, 200)
        begin = time.time()
        saved = []
        # F12 before Game Over saves nothing; the first press after it saves the panel.
        while time.time() - begin < 150 and not saved:
            before = time.time()
            saved = press_f12(g)
            time.sleep(max(0.0, 1.0 - (time.time() - before)))
        assert saved, "the tank survived 150 s of jeep fire"
        assert len(saved) == 1, saved
        pressed_at = time.time()

        m = SCREENSHOT_NAME.match(saved[0])
        assert m, saved[0]
        stamp = tuple(int(v) for v in m.groups()[:6])
        # Local time, the calendar month, the year, no leading zeros, within the last few seconds.
        assert saved[0] == "Screen%d_%d_%d - %d_%d_%d.png" % stamp
        matches = []
        for back in range(0, 6):
            t = time.localtime(pressed_at - back)
            matches.append((t.tm_mday, t.tm_mon, t.tm_year, t.tm_hour, t.tm_min, t.tm_sec))
        assert stamp in matches, (saved[0], matches)
        assert png_size(os.path.join(g.workdir, saved[0])) == (600, 300)

        time.sleep(3.0)  # the panel grows and fades in over 150 ticks
        g.keep_shot("combat_game_over.png")
        keep_file(os.path.join(g.workdir, saved[0]), "combat_panel.png")

        # Each further press writes one more file; the world keeps running meanwhile.
        time.sleep(1.1)
        again = press_f12(g)
        assert len(again) == 2, again
        assert g.running(), g.stderr()
        escape_ends_cleanly(g)


if __name__ == "__main__":
    run_tests([test_right_button_destroys_jeeps,
               test_standing_tank_is_destroyed_and_f12_saves_the_panel])
