"""The gamepad on the real binary, through the library's own Linux driver (the scripted
pads of fake_pad.py), with no key or mouse event at all: pads are picked up at the start,
plugged in later and pulled out; with either layout the tank drives, fires, and the pad
pauses, resumes, moves in the pause menu and chooses there."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from fake_pad import DIRECTINPUT_STYLE, XBOX_STYLE, PadFolder, pad_game  # noqa: E402
from harness import NULL_SOUND, ROUND_SEED, run_tests  # noqa: E402
from test_drive import TANK_X, TANK_Y, changed_share, take, visible_window  # noqa: E402

# A sound loads the first time it is heard (with a sound device): the log names it.
ROCKET = "Data/Sounds/ShootRocket.ogg"


def start(g, pad):
    g.wait_log("Timer started")
    visible_window(g)
    g.focus()  # the window's focus only: a window without it pauses
    g.wait_log("Gamepad connected: " + pad.name)


def test_pads_are_picked_up_plugged_in_later_and_pulled_out():
    with PadFolder() as pads:
        first = pads.plug(XBOX_STYLE)
        with pad_game(pads, seed=ROUND_SEED) as g:
            start(g, first)
            second = pads.plug(DIRECTINPUT_STYLE)
            g.wait_log("Gamepad connected: " + second.name)
            # The pad in use stays in use while another comes.
            first.hold_until_logged(g, "start", "Paused at score")
            first.unplug()
            g.wait_log("Gamepad disconnected: " + first.name)
            # The other pad takes over.
            second.hold_until_logged(g, "start", "Resumed at score")
            second.unplug()
            g.wait_log("Gamepad disconnected: " + second.name)
            again = pads.plug(XBOX_STYLE)
            line = "Gamepad connected: " + again.name
            end = time.time() + 15
            while sum(line in l for l in g.log_lines()) < 2 and time.time() < end:
                time.sleep(0.1)
            assert sum(line in l for l in g.log_lines()) == 2, g.log_lines()
            again.hold_until_logged(g, "start", "Paused at score")
            assert g.running(), g.stderr()
            assert not any("Joystick ignored" in l for l in g.log_lines()), g.log_lines()


def plays_a_round(layout):
    with PadFolder() as pads:
        pad = pads.plug(layout)
        with pad_game(pads, seed=ROUND_SEED, env=NULL_SOUND) as g:
            start(g, pad)
            name = "pad_" + layout.path.split("/")[-1].split(".")[0]

            # A second of the left stick pushed up: the tank leaves its place.
            before = take(g, name + "_before")
            pad.hold("up", 1.0)
            time.sleep(0.4)
            after = take(g, name + "_after_drive")
            hull = (TANK_X - 25, TANK_Y - 22, TANK_X + 25, TANK_Y + 22)
            assert changed_share(before, after, *hull) > 0.4, changed_share(before, after, *hull)

            # The right trigger fires the missile (the jeeps' guns sound as the tank's
            # machine gun does: that one the log cannot tell apart).
            pad.hold_until_logged(g, "right-trigger", ROCKET)

            # Start pauses and resumes.
            pad.hold_until_logged(g, "start", "Paused at score")
            pad.hold_until_logged(g, "start", "Resumed at score")

            # In the pause menu the stick moves down a row and A takes it: Options; B
            # goes back. The next pause opens on Resume: up from there is Quit, and A
            # there ends the game.
            pad.hold_until_logged(g, "start", "Paused at score")
            pad.hold("down", 0.3)
            time.sleep(0.3)
            pad.hold_until_logged(g, "a", "Menu: Options")
            pad.hold_until_logged(g, "b", "Menu: Paused")
            pad.hold_until_logged(g, "start", "Resumed at score")
            pad.quit_from_the_pause_menu(g)
            lines = g.log_lines()
            assert not any("Menu: Controls" in l or "Menu: High scores" in l for l in lines), lines


def test_an_xbox_style_pad_plays_a_round():
    plays_a_round(XBOX_STYLE)


def test_a_directinput_style_pad_plays_a_round():
    plays_a_round(DIRECTINPUT_STYLE)


if __name__ == "__main__":
    run_tests([test_pads_are_picked_up_plugged_in_later_and_pulled_out,
               test_an_xbox_style_pad_plays_a_round, test_a_directinput_style_pad_plays_a_round])
