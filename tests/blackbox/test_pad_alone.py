"""A whole game by pad alone, on the real binary through the library's own Linux
driver (the scripted pads of fake_pad.py), with no key or mouse event at all (the
window is only given the focus): drive with and without boost, fire, pause, change the
music volume, rebind a pad control, resume, die, type a name on the letter grid, watch
the round again, skip, leave, play again, die again, save the picture, and quit from
the pause menu. Each step is read from the log, the files the game writes, or the
screen. The DirectInput-style pad plays the start of a round up to the pause."""
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from fake_pad import DIRECTINPUT_STYLE, XBOX_STYLE, PadFolder, pad_game  # noqa: E402
from harness import NULL_SOUND, ROUND_SEED, run_tests  # noqa: E402
from test_drive import TANK_X, TANK_Y, is_white, take, visible_window  # noqa: E402
from test_name_entry import names_saved, wait_confirmed  # noqa: E402
from test_rounds import wait_round_over  # noqa: E402

ROCKET = "Data/Sounds/ShootRocket.ogg"
# The dust behind the tracks is first made (and its picture loaded) when the tank goes
# faster than 5 units a tick: more than it can ever reach without boost.
DUST = "Loaded Data/Graphics/Dust.png"

# The replay's progress bar in the 1024 x 768 window (screens/replay_overlay.cpp at a
# text size of 100 %): from 35 % to 65 % of the width, 68 to 76 px from the top.
BAR_LEFT, BAR_RIGHT, BAR_Y = int(1024 * 0.35) + 3, int(1024 * 0.65) - 3, 72
# The bar read to a pixel or two of its 300.
BAR_SLACK = 0.01
# A skip passes ten seconds of the round, in sixtieths; a recorded tick is one of
# them, or up to three when the round's frame came late.
TICKS_A_SECOND = 60
REPLAY_SKIP_TICKS = 600


def start(g, pad):
    g.wait_log("Timer started")
    visible_window(g)
    g.focus()  # the window's focus only: a window without it pauses
    g.wait_log("Gamepad connected: " + pad.name)
    g.wait_log("Round seed ")
    # The round's first frames drawn: a loaded machine may take a while to show the
    # sand, and a window still black has its "tank" everywhere.
    wait_for("the field drawn", lambda: len(dark_in_band(take(g, "pad_alone_start"))) < 2000)


def dark_in_band(shot):
    return [x for x in range(0, shot.width) for y in range(TANK_Y - 20, TANK_Y + 20, 2)
            if max(shot.pixel(x, y)) < 60]


def tank_x(shot):
    """The middle of the tank's dark tracks in the band of its starting row."""
    xs = dark_in_band(shot)
    assert len(xs) > 40, ("no tank in the band", shot.path, len(xs))
    assert len(xs) < 2000, ("the band is dark, not the tank", shot.path, len(xs))
    xs.sort()
    return xs[len(xs) // 2]


def settled(g, seconds=1.5):
    # The tank rolls out in about a second with nothing pushed.
    time.sleep(seconds)


def drive_with_and_without_boost(g, pad, name):
    """The same push of the stick, once alone and once with X held: the boosted tank
    goes farther, and faster than an unboosted one ever can."""
    x0 = tank_x(take(g, name + "_standing"))
    assert abs(x0 - TANK_X) < 30, x0
    pad.hold("up", 0.3)
    settled(g)
    x1 = tank_x(take(g, name + "_plain"))
    assert not any(DUST in l for l in g.log_lines()), "dust without boost"
    pad.press("x")
    try:
        pad.hold("up", 0.3)
    finally:
        pad.release("x")
    settled(g)
    x2 = tank_x(take(g, name + "_boosted"))
    plain, boosted = x1 - x0, x2 - x1
    assert plain > 20, (x0, x1, x2)
    assert boosted > 1.8 * plain, (x0, x1, x2)
    g.wait_log(DUST, timeout=5)


def pause_menu_row(pad, rows, stick="left"):
    # Shorter than the repeat's delay: one row a push.
    for _ in range(rows):
        pad.hold("down", 0.25, stick=stick)
        time.sleep(0.25)


def settings_text(g):
    with open(os.path.join(g.workdir, "Settings.ini"), encoding="utf-8") as f:
        return f.read()


def section_lines(text, section):
    lines, inside = [], False
    for line in text.splitlines():
        if line.strip().startswith("["):
            inside = line.strip().lower() == "[%s]" % section.lower()
        elif inside:
            lines.append(line.strip())
    return lines


def wait_for(what, check, timeout=10):
    end = time.time() + timeout
    while time.time() < end:
        got = check()
        if got:
            return got
        time.sleep(0.1)
    raise AssertionError("never came: " + what)


def change_the_music_volume(g, pad):
    pause_menu_row(pad, 1)
    pad.hold_until_logged(g, "a", "Menu: Options")
    # Music volume is the first row; it ships at 100 %, so left lowers it.
    line = pad.hold_until_logged(g, "left", "Settings.ini: Audio/MusicVolume = ")
    value = line.split(" = ")[-1].strip()
    assert value != "1", line
    text = settings_text(g)
    assert re.search(r"^MusicVolume = %s$" % re.escape(value), text, re.M), text
    pad.hold_until_logged(g, "b", "Menu: Paused")


def rebind_throttle_to_the_dpad(g, pad):
    # The D-pad this time: it moves through the menus as the stick does.
    pause_menu_row(pad, 2, stick="hat")
    pad.hold_until_logged(g, "a", "Menu: Controls")
    pad.hold_until_logged(g, "a", "Controls: waiting for the key of Throttle")
    time.sleep(0.3)
    pad.hold("up", 0.3, stick="hat")

    def bound():
        return [l for l in section_lines(settings_text(g), "Controls")
                if l.lower().startswith("throttle") and "padup" in l.lower()]
    line = wait_for("Throttle bound to the D-pad in Settings.ini", bound)
    # The key stays; the pad's control replaces the stick.
    assert line == ["Throttle = W, PadUp"], line
    pad.hold_until_logged(g, "b", "Menu: Paused")
    pad.hold_until_logged(g, "b", "Resumed at score")


def replay_progress(shot):
    inside = BAR_RIGHT - BAR_LEFT
    filled = sum(1 for x in range(BAR_LEFT, BAR_RIGHT) if is_white(shot.pixel(x, BAR_Y)))
    return filled / float(inside)


def watch_leave_and_skip(g, pad):
    """Watches the last round and leaves it at once; watches it again and skips, seen
    in the log and on the progress bar."""
    line = pad.hold_until_logged(g, "y", "Watching a replay of ")
    ticks = int(re.search(r"of (\d+) ticks", line).group(1))
    began = time.time()
    pad.hold_until_logged(g, "b", "Replay ended at score")
    # Left, not ended: a round of this seed lasts well over the time that took.
    assert (time.time() - began) * TICKS_A_SECOND < ticks / 2, (ticks, time.time() - began)

    watched = sum("Watching a replay of " in l for l in g.log_lines())
    pad.hold_until_logged(g, "y", "Watching a replay of ")
    assert sum("Watching a replay of " in l for l in g.log_lines()) == watched + 1
    before = replay_progress(take(g, "pad_alone_replay"))
    line = pad.hold_until_logged(g, "right-shoulder", "Replay skipped from tick ")
    start_tick, end_tick, passed = map(
        int, re.search(r"from tick (\d+) to (\d+), (\d+) sixtieths", line).groups())
    # Ten seconds of the round, or what was left of it; a late frame's tick holds more.
    assert passed >= REPLAY_SKIP_TICKS or end_tick == ticks, line
    assert end_tick - start_tick >= REPLAY_SKIP_TICKS / 3, line
    assert start_tick >= (before - BAR_SLACK) * ticks, (line, before, ticks)
    ended = any("Replay ended at score" in l for l in g.log_lines()[-3:])
    if not ended:
        # Still playing: the bar stands past where the skip left it.
        after = replay_progress(take(g, "pad_alone_replay_skipped"))
        assert (after + BAR_SLACK) * ticks >= end_tick, (after, line, ticks)
    pad.hold_until_logged(g, "b", "Replay ended at score")


def test_a_whole_game_by_pad_alone():
    with PadFolder() as pads:
        pad = pads.plug(XBOX_STYLE)
        with pad_game(pads, seed=ROUND_SEED, env=dict(NULL_SOUND, USER="tanker")) as g:
            start(g, pad)
            drive_with_and_without_boost(g, pad, "pad_alone")
            pad.hold_until_logged(g, "right-trigger", ROCKET)
            # Only the missile is loaded at the start, so the shoulders have no other
            # weapon to choose until a crate brings one.

            pad.hold_until_logged(g, "start", "Paused at score")
            change_the_music_volume(g, pad)
            pad.hold_until_logged(g, "b", "Resumed at score")
            pad.hold_until_logged(g, "start", "Paused at score")
            rebind_throttle_to_the_dpad(g, pad)

            wait_round_over(g, 1)
            time.sleep(1.0)

            # "tanker" erased; from done round the edge to the page key, the accents'
            # page, nine letters on: É; Start takes the name.
            pad.taps("b", 7)
            pad.pushes("right", 1)
            pad.taps("a")
            pad.pushes("right", 9)
            pad.taps("a")
            pauses = sum("Paused at score" in l for l in g.log_lines())
            pad.taps("start")
            wait_confirmed(g, "É")
            assert names_saved(g) == ["É"], names_saved(g)
            assert sum("Paused at score" in l for l in g.log_lines()) == pauses, "Start paused"
            # Only the first round has a fixed seed, so it is the one watched.
            watch_leave_and_skip(g, pad)

            pad.hold_until_logged(g, "start", "New round after a score of ")
            wait_round_over(g, 2)
            time.sleep(1.0)
            # The name given is offered again and taken as it stands.
            pad.hold_until_logged(g, "start", "Round of score ")
            wait_for("two rounds kept under É", lambda: names_saved(g) == ["É", "É"])

            assert g.saved_screenshots() == [], g.saved_screenshots()
            pad.tap("back")
            shots = wait_for("a saved picture", g.saved_screenshots)
            assert len(shots) == 1, shots

            # Start plays again; in the next round the pause menu's last row quits.
            pad.hold_until_logged(g, "start", "New round after a score of ")
            pad.quit_from_the_pause_menu(g)
            lines = g.log_lines()
            assert not any(l.startswith("In hand: the keyboard") for l in lines), lines


def test_a_directinput_style_pad_boosts_fires_and_pauses():
    with PadFolder() as pads:
        pad = pads.plug(DIRECTINPUT_STYLE)
        with pad_game(pads, seed=ROUND_SEED, env=NULL_SOUND) as g:
            start(g, pad)
            drive_with_and_without_boost(g, pad, "pad_alone_directinput")
            pad.hold_until_logged(g, "right-trigger", ROCKET)
            pad.hold_until_logged(g, "start", "Paused at score")
            pad.hold_until_logged(g, "b", "Resumed at score")
            pad.quit_from_the_pause_menu(g)


if __name__ == "__main__":
    run_tests([test_a_whole_game_by_pad_alone, test_a_directinput_style_pad_boosts_fires_and_pauses])
