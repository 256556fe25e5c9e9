"""[Controls] rebinds the keys: Space fires the selected weapon once bound to FireWeapon,
does nothing without it, and a name that is no key keeps the default with a warning. A key
bound on the Controls screen is there at the next start, and so is every key it moved, and
the corner's controls picture shows it at once; a file that leaves Pause without a key says
so on screen."""
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from harness import NULL_SOUND, ROUND_SEED, Game, run_tests  # noqa: E402

# The missile's sound is loaded the first time the tank fires one: the log names it
# (with a sound device, NULL_SOUND; without one no sound is loaded).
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
    with Game(settings={"Controls": {"FireWeapon": "SPACE"}}, seed=ROUND_SEED, env=NULL_SOUND) as g:
        start(g)
        # The right button gave its place to Space: it fires nothing now.
        assert not fires_with(g, lambda: g.mousedown(3), lambda: g.mouseup(3)), rockets(g)
        assert fires_with(g, lambda: g.keydown("space"), lambda: g.keyup("space")), \
            "Space bound to FireWeapon fired nothing; log:\n" + "\n".join(g.log_lines())
        assert not any(l.startswith("Warning: Controls/") for l in g.log_lines()), g.log_lines()
        assert g.quit_with_escape(10) == 0, g.stderr()


def test_without_controls_space_does_nothing_and_the_right_button_fires():
    with Game(seed=ROUND_SEED, env=NULL_SOUND) as g:
        start(g)
        assert any(l.startswith("Round seed ") for l in g.log_lines()), g.log_lines()
        assert not fires_with(g, lambda: g.keydown("space"), lambda: g.keyup("space")), \
            rockets(g)
        assert fires_with(g, lambda: g.mousedown(3), lambda: g.mouseup(3)), \
            "the right button fired nothing; log:\n" + "\n".join(g.log_lines())
        assert g.quit_with_escape(10) == 0, g.stderr()


def test_unknown_name_keeps_the_default_and_a_rebound_quit_key_quits():
    settings = {"Controls": {"FireWeapon": "Spacebar", "Quit": "Q"}}
    with Game(settings=settings, seed=ROUND_SEED, env=NULL_SOUND) as g:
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


def settings_file(g):
    with open(os.path.join(g.workdir, "Settings.ini")) as f:
        return f.read()


def controls_of(text):
    """The [Controls] lines of a Settings.ini text: name -> value."""
    section, found = None, {}
    for line in text.splitlines():
        line = line.strip()
        if line.startswith("["):
            section = line.strip("[]")
        elif section == "Controls" and "=" in line:
            name, value = line.split("=", 1)
            found[name.strip()] = value.strip()
    return found


# The Controls screen's rows, in the order of [Controls].
ACTIONS = ["Throttle", "Reverse", "SteerLeft", "SteerRight", "Boost", "FireGun", "FireWeapon",
           "PreviousWeapon", "NextWeapon", "Weapon1", "Weapon2", "Weapon3", "Weapon4", "Weapon5",
           "Weapon6", "Pause", "Mute", "FullScreen", "PlayAgain", "SavePicture", "Quit",
           "WatchReplay", "ReplaySkip", "ReplayFast"]
WAITING = "Controls: waiting for the key of "


def open_controls(g):
    """The Controls screen from the game, through the pause menu's third row."""
    g.hold_until_logged("p", "Paused at score")
    before = sum("Menu: Controls" in l for l in g.log_lines())
    for _ in range(4):
        g.mousemove(512, 192 + 54 * 2 + 27)  # the third row of the first screen
        time.sleep(0.3)
        g.mousedown(1)
        time.sleep(0.3)
        g.mouseup(1)
        if sum("Menu: Controls" in l for l in g.log_lines()) > before:
            break
        time.sleep(1)
    g.wait_log("Menu: Controls")
    g.mousemove(1000, 740)  # out of the rows: the keys choose
    time.sleep(0.3)


def wait_for_key_of(g, action):
    """Chooses the action's row with the arrows and Enter, from the first row. The log names
    the row that waits: a press a loaded machine missed is made up for."""
    at = 0
    for _ in range(5):
        step = "Down" if ACTIONS.index(action) > at else "Up"
        for _ in range(abs(ACTIONS.index(action) - at)):
            g.key(step, hold=0.25)
            time.sleep(0.1)
        line = g.hold_until_logged("Return", WAITING)
        at = ACTIONS.index(line[len(WAITING):])
        if at == ACTIONS.index(action):
            return
        g.hold_until_logged("Escape", "Controls: nothing changed")
    raise AssertionError("the row of %s was never chosen" % action)


def test_a_key_moved_on_the_controls_screen_stays_moved_after_a_restart():
    # Space fires the weapon and, after Game Over, runs a replay fast; Pause takes it.
    settings = {"Controls": {"FireWeapon": "SPACE, MouseRight"}}
    with Game(settings=settings, env=NULL_SOUND) as g:
        start(g)
        open_controls(g)
        wait_for_key_of(g, "Pause")
        g.hold_until_logged("space", "Settings.ini: Controls/Pause = ")
        lines = g.log_lines()
        for wanted in ("Settings.ini: Controls/Pause = SPACE",
                       "Settings.ini: Controls/FireWeapon = MouseRight",
                       "Settings.ini: Controls/ReplayFast = P"):
            assert wanted in lines, (wanted, lines[-15:])
        time.sleep(0.3)
        g.keep_shot("menu_controls_moved.png")
        g.hold_until_logged("Escape", "Menu: Paused")
        assert g.quit_with_escape(10) == 0, g.stderr()
        controls = controls_of(settings_file(g))
        assert controls == {"FireWeapon": "MouseRight", "Pause": "SPACE", "ReplayFast": "P"}, \
            settings_file(g)

        # The next start reads what the screen showed: Space pauses, nothing is refused.
        g.start()
        start(g)
        assert not any(l.startswith("Warning: Controls/") or "has no key" in l
                       for l in g.log_lines()), g.log_lines()
        g.hold_until_logged("space", "Paused at score")
        g.hold_until_logged("space", "Resumed at score")
        assert not rockets(g)  # Space fired nothing
        pauses = sum("Paused at score" in l for l in g.log_lines())
        g.key("p", hold=0.3)  # P only runs a replay fast now
        time.sleep(0.5)
        assert sum("Paused at score" in l for l in g.log_lines()) == pauses, g.log_lines()[-5:]
        assert fires_with(g, lambda: g.mousedown(3), lambda: g.mouseup(3)), g.log_lines()
        assert g.quit_with_escape(10) == 0, g.stderr()


def corner_of(path, size):
    """The top right of the window, where the controls picture is, as RGB bytes."""
    from PIL import Image
    w, h = size
    return Image.open(path).convert("RGB").crop((w - 300, 0, w, int(h * 120 / 768))).tobytes()


def test_the_corner_picture_shows_a_changed_key_at_once():
    with Game(env=NULL_SOUND) as g:
        start(g)
        size = g.window_size()
        # Paused in its first ticks the field, and the picture with it, is not drawn yet.
        end = time.time() + 15
        while not any(corner_of(g.screenshot(), size)):
            assert time.time() < end, "the controls picture never showed"
            time.sleep(0.2)
        open_controls(g)
        before = corner_of(g.keep_shot("corner_before_rebind.png"), size)
        time.sleep(0.5)
        # The world stands still under the menu: the corner stays as it is meanwhile.
        assert corner_of(g.screenshot(), size) == before
        wait_for_key_of(g, "Boost")
        g.hold_until_logged("space", "Settings.ini: Controls/Boost = SPACE")
        time.sleep(0.3)
        after = corner_of(g.keep_shot("corner_after_rebind.png"), size)
        assert after != before, "the controls picture still shows the old keys"
        assert g.quit_with_escape(10) == 0, g.stderr()


def test_a_file_that_leaves_pause_without_a_key_says_so_on_screen():
    with Game(settings={"Controls": {"Pause": "W"}}) as g:
        start(g)
        lines = g.log_lines()
        assert ("Warning: Pause has no key: bind one under Controls in the pause menu.") in lines, \
            lines
        # The notice drawn near the top of the window.
        g.keep_shot_until("keyless_pause_notice.png", red_text_rows)
        assert g.quit_with_escape(10) == 0, g.stderr()


def red_text_rows(path):
    """Rows near the top of the window where the notice's red (255, 102, 102) shows."""
    from PIL import Image
    img = Image.open(path).convert("RGB")
    w, h = img.size
    rows = []
    for y in range(int(h * 0.1), int(h * 0.25)):
        if sum(1 for x in range(0, min(w, 1024), 2) if img.getpixel((x, y)) == (255, 102, 102)) > 3:
            rows.append(y)
    return rows


if __name__ == "__main__":
    run_tests([test_space_bound_to_fire_weapon_fires_the_missile,
               test_without_controls_space_does_nothing_and_the_right_button_fires,
               test_unknown_name_keeps_the_default_and_a_rebound_quit_key_quits,
               test_a_key_moved_on_the_controls_screen_stays_moved_after_a_restart,
               test_the_corner_picture_shows_a_changed_key_at_once,
               test_a_file_that_leaves_pause_without_a_key_says_so_on_screen])
