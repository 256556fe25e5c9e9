"""Firing = toggle on the real binary: chosen on the Options screen, written to
Settings.ini, and then one tap of the key bound to the machine gun keeps it firing
until the next tap."""
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from harness import NULL_SOUND, ROUND_SEED, Game, run_tests  # noqa: E402
from test_menus import OPTIONS_ROWS  # noqa: E402

# Loaded the first time the gun fires: the log names it (NULL_SOUND gives a device).
GUN_SOUND = "Data/Sounds/MachGun.ogg"


def test_a_tap_keeps_the_machine_gun_firing_until_the_next():
    with Game(settings={"Controls": {"FireGun": "F"}}, seed=ROUND_SEED, env=NULL_SOUND) as g:
        g.ready()
        g.mousemove(800, 300)
        g.hold_until_logged("p", "Paused at score")
        g.key("Down", hold=0.3)
        g.hold_until_logged("Return", "Menu: Options")
        g.mousemove(1000, 740)  # off the rows: the keys choose
        time.sleep(0.3)
        # Up from the first row goes round to the last: the Firing row counts from the end.
        for _ in range(len(OPTIONS_ROWS) - OPTIONS_ROWS.index("Firing")):
            g.key("Up", hold=0.3)
            time.sleep(0.2)
        g.hold_until_logged("Right", "Settings.ini: Game/Firing = toggle")
        with open(os.path.join(g.workdir, "Settings.ini")) as f:
            assert re.search(r"^Firing = toggle$", f.read(), re.M)
        g.hold_until_logged("Escape", "Menu: Paused")
        g.hold_until_logged("p", "Resumed at score")
        assert not any(GUN_SOUND in l for l in g.log_lines()), "the gun fired before the tap"

        g.hold_until_logged("f", "Firing: machine gun on")
        g.wait_log(GUN_SOUND, timeout=5)
        # Let go long since, the key has not stopped the gun.
        time.sleep(1.0)
        assert not any("Firing: machine gun off" in l for l in g.log_lines()), g.log_lines()[-10:]
        line = g.hold_until_logged("f", "Firing: machine gun off after ")
        assert int(line.split()[-2]) > 0, line
        assert sum("Firing: machine gun on" in l for l in g.log_lines()) == 1, g.log_lines()[-10:]
        assert g.quit_with_escape(10) == 0, g.stderr()


if __name__ == "__main__":
    run_tests([test_a_tap_keeps_the_machine_gun_firing_until_the_next])
