"""[Controls] rebinds the keys: Space fires the selected weapon once bound to FireWeapon,
does nothing without it, and a name that is no key keeps the default with a warning."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from harness import ROUND_SEED, Game, run_tests  # noqa: E402

# The missile's sound is loaded the first time the tank fires one: the log names it.
ROCKET = "Data/Sounds/ShootRocket.ogg"


def start(g):
    g.ready()
    g.mousemove(800, 300)


def rockets(g):
    return [l for l in g.log_lines() if ROCKET in l]


def fires_with(g, press, release, seconds=2.0):
    """Holds an input for a while; True when a missile left the turret meanwhile."""
    press()
    end = time.time() + seconds
    while time.time() < end and not rockets(g):
        time.sleep(0.05)
    release()
    time.sleep(0.2)
    return bool(rockets(g))


def test_space_bound_to_fire_weapon_fires_the_missile():
    with Game(settings={"Controls": {"FireWeapon": "SPACE"}}, seed=ROUND_SEED) as g:
        start(g)
        # The right button gave its place to Space: it fires nothing now.
        assert not fires_with(g, lambda: g.mousedown(3), lambda: g.mouseup(3)), rockets(g)
        assert fires_with(g, lambda: g.keydown("space"), lambda: g.keyup("space")), \
            "Space bound to FireWeapon fired nothing; log:\n" + "\n".join(g.log_lines())
        assert not any(l.startswith("Warning: Controls/") for l in g.log_lines()), g.log_lines()
        assert g.quit_with_escape(10) == 0, g.stderr()


def test_without_controls_space_does_nothing_and_the_right_button_fires():
    with Game(seed=ROUND_SEED) as g:
        start(g)
        assert any(l.startswith("Round seed ") for l in g.log_lines()), g.log_lines()
        assert not fires_with(g, lambda: g.keydown("space"), lambda: g.keyup("space")), \
            rockets(g)
        assert fires_with(g, lambda: g.mousedown(3), lambda: g.mouseup(3)), \
            "the right button fired nothing; log:\n" + "\n".join(g.log_lines())
        assert g.quit_with_escape(10) == 0, g.stderr()


def test_unknown_name_keeps_the_default_and_a_rebound_quit_key_quits():
    settings = {"Controls": {"FireWeapon": "Spacebar", "Quit": "Q"}}
    with Game(settings=settings, seed=ROUND_SEED) as g:
        start(g)
        lines = g.log_lines()
        assert ('Warning: Controls/FireWeapon "Spacebar" is not a key or button; '
                'the default is kept.') in lines, lines
        assert fires_with(g, lambda: g.mousedown(3), lambda: g.mouseup(3)), g.log_lines()
        # Escape is no longer Quit; Q is.
        g.key("Escape", hold=0.3)
        time.sleep(0.5)
        assert g.running(), "Escape still quit after Quit = Q"
        g.key("q", hold=0.3)
        assert g.wait_exit(10) == 0, g.stderr()


if __name__ == "__main__":
    run_tests([test_space_bound_to_fire_weapon_fires_the_missile,
               test_without_controls_space_does_nothing_and_the_right_button_fires,
               test_unknown_name_keeps_the_default_and_a_rebound_quit_key_quits])
