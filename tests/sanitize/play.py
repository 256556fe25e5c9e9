"""A short, busy game for the sanitizer build (scripts/sanitize.sh): drive fast over the
field to pick up crates, fire both buttons, step through the slots with the keys 1-6 and
the wheel, then stand still until the tank is destroyed, save the Game Over panel with
F12 and quit with Escape. The sanitizers report into files; this script checks the game's
own side: it ran, reached Game Over and ended with exit status 0."""
import glob
import os
import random
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "blackbox"))
from harness import NULL_SOUND, Game, run_tests  # noqa: E402

PLAY_SECONDS = float(os.environ.get("SANITIZE_PLAY_SECONDS", "90"))
GAME_OVER_SECONDS = 180

# The first use of each weapon loads its sound or picture, which the log names.
WEAPON_MARKS = {
    "machine gun": "Data/Sounds/MachGun.ogg",
    "missile": "Data/Sounds/ShootRocket.ogg",
    "homing missile": "Data/Sounds/Homing.ogg",
    "flamethrower": "Data/Sounds/FlamethrowerLoop.ogg",
    "zap gun": "Data/Sounds/Zap.ogg",
    "laser": "Data/Graphics/Laser.png",
    "nuclear missile": "Data/Sounds/Nuke.ogg",
}


def weapons_fired(g):
    text = "\n".join(g.log_lines())
    return sorted(name for name, mark in WEAPON_MARKS.items() if mark in text)


def panels(g):
    return glob.glob(os.path.join(g.workdir, "Screen*.png"))


def drive_and_fire(g, rng):
    """Full speed with turns (the field wraps round, so the tank sweeps it), both
    buttons held, a slot key or a wheel step every so often."""
    g.keydown("shift")
    g.keydown("w")
    begin = time.time()
    turn = None
    held = set()
    try:
        while time.time() - begin < PLAY_SECONDS:
            if len(weapons_fired(g)) == len(WEAPON_MARKS):
                break
            assert g.running(), g.stderr()
            if turn:
                g.keyup(turn)
                turn = None
            if rng.random() < 0.4:
                turn = rng.choice(["a", "d"])
                g.keydown(turn)
            # The machine gun's cooldown also holds back the other weapon, so the
            # buttons take turns more often than they are held together.
            for button in (1, 3):
                if rng.random() < 0.3:
                    if button in held:
                        g.mouseup(button)
                        held.discard(button)
                    else:
                        g.mousedown(button)
                        held.add(button)
            g.mousemove(rng.randrange(0, 1024), rng.randrange(0, 768))
            r = rng.random()
            if r < 0.5:
                g.key(str(rng.randrange(1, 7)))
            elif r < 0.7:
                g.xdotool("click", rng.choice([4, 5]))
            time.sleep(rng.uniform(0.1, 0.4))
    finally:
        if turn:
            g.keyup(turn)
        for button in held:
            g.mouseup(button)
        g.keyup("w")
        g.keyup("shift")


def test_busy_game_to_game_over_and_escape():
    seed = int(os.environ.get("SANITIZE_PLAY_SEED", str(int(time.time()))))
    rng = random.Random(seed)
    print("input seed", seed)
    with Game(env=NULL_SOUND) as g:  # a sound device: the sounds' loads mark the weapons
        g.wait_log("Timer started", timeout=60)
        g.wait_window(timeout=30)
        g.focus()

        drive_and_fire(g, rng)
        fired = weapons_fired(g)
        print("weapons fired:", ", ".join(fired))
        missing = sorted(set(WEAPON_MARKS) - set(fired))
        if missing:
            print("no crate for:", ", ".join(missing))
        # The two unlimited weapons need no crate.
        assert "machine gun" in fired and "missile" in fired, g.log_lines()

        # Standing still in the open, the tank is shot to pieces; F12 then saves the panel.
        g.mousemove(512, 200)
        begin = time.time()
        while time.time() - begin < GAME_OVER_SECONDS and not panels(g):
            assert g.running(), g.stderr()
            g.key("F12")
            time.sleep(1.0)
        assert panels(g), "the tank survived %d s" % GAME_OVER_SECONDS
        print("Game Over after %.0f s of standing" % (time.time() - begin))
        time.sleep(3.0)  # the panel grows and fades in

        g.key("Escape")
        status = g.wait_exit(60)
        assert status == 0, (status, g.stderr()[-4000:])


if __name__ == "__main__":
    run_tests([test_busy_game_to_game_over_and_escape])
