"""The prompts follow the device in the hand, on the real binary with a scripted pad:
a pad button pressed in the pause menu turns its footer into the pad's button faces,
a key pressed turns it back, and the log says which device is in hand."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from fake_pad import XBOX_STYLE, PadFolder, pad_game  # noqa: E402
from harness import ROUND_SEED, run_tests  # noqa: E402
from test_drive import changed_share, take, visible_window  # noqa: E402

PAD_IN_HAND = "In hand: the pad"
KEYBOARD_IN_HAND = "In hand: the keyboard and mouse"


def test_the_pause_menus_hint_follows_the_device_in_hand():
    with PadFolder() as pads:
        pad = pads.plug(XBOX_STYLE)
        with pad_game(pads, seed=ROUND_SEED) as g:
            g.wait_log("Timer started")
            visible_window(g)
            g.focus()
            g.wait_log("Gamepad connected: " + pad.name)
            g.hold_until_logged("p", "Paused at score")
            assert not any(PAD_IN_HAND in l for l in g.log_lines()), g.log_lines()
            time.sleep(0.5)
            keyboard = take(g, "prompts_keyboard")
            w, h = keyboard.width, keyboard.height
            # The footer's line, and the title above the rows, which says the same for both.
            footer = (int(w * 0.15), int(h * 0.86), int(w * 0.85), int(h * 0.96))
            title = (int(w * 0.3), int(h * 0.05), int(w * 0.7), int(h * 0.2))

            # The left shoulder chooses a weapon in play; paused it changes nothing else.
            pad.hold_until_logged(g, "left-shoulder", PAD_IN_HAND)
            time.sleep(0.5)
            by_pad = take(g, "prompts_pad")
            assert changed_share(keyboard, by_pad, *footer) > 0.01, changed_share(keyboard, by_pad, *footer)
            assert changed_share(keyboard, by_pad, *title) < 0.002, changed_share(keyboard, by_pad, *title)

            g.hold_until_logged("shift", KEYBOARD_IN_HAND)
            time.sleep(0.5)
            again = take(g, "prompts_keyboard_again")
            assert changed_share(keyboard, again, *footer) < 0.002, changed_share(keyboard, again, *footer)
            assert g.running(), g.stderr()
            status = g.quit_with_escape()
            assert status == 0, (status, g.log_lines()[-10:], g.stderr())


if __name__ == "__main__":
    run_tests([test_the_pause_menus_hint_follows_the_device_in_hand])
