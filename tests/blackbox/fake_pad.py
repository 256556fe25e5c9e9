"""Scripted gamepads for black-box tests, seen by the game through the library's own
Linux driver: the game runs with tests/pad/fake_evdev.c preloaded, which shows it the
pads of a control folder in place of /dev/input.

Usage:
    from fake_pad import PadFolder, XBOX_STYLE, pad_game
    with PadFolder() as pads:
        pad = pads.plug(XBOX_STYLE)            # plugged before the start
        with pad_game(pads, seed=ROUND_SEED) as g:
            g.ready()
            g.wait_log("Gamepad connected: " + pad.name)
            pad.hold("up", 1.0)                # the left stick pushed for a second
            pad.tap("start")
            later = pads.plug(DIRECTINPUT_STYLE)   # plugged while the game runs
            pad.unplug()

FAKE_PAD_LIB names the stand-in library (ctest passes it; by default the one beside
build/game).
"""
import os
import shutil
import struct
import tempfile
import time

from harness import GAME_DIR, SOURCE_DIR, Game

FAKE_PAD_LIB = os.environ.get("FAKE_PAD_LIB",
                              os.path.join(GAME_DIR, "..", "libfake_evdev.so"))

EV_SYN, EV_KEY, EV_ABS = 0x00, 0x01, 0x03  # linux/input-event-codes.h
SYN_REPORT = 0

# struct input_event: a struct timeval, then type, code and value.
INPUT_EVENT = struct.Struct("@llHHi")

PAD_FILES = os.path.join(SOURCE_DIR, "tests", "pad")


class Layout:
    """A pad as the kernel describes it, read from a file of tests/pad/ (the stand-in
    reads the same file): its buttons by name ("a", "start", "left-shoulder"), its axes
    with their ranges, which axes the sticks are, and the triggers, axes or buttons."""

    def __init__(self, file_name):
        self.path = os.path.join(PAD_FILES, file_name)
        self.buttons, self.axes, self.sticks, self.triggers = {}, {}, {}, {}
        with open(self.path) as f:
            for line in f:
                words = line.split()
                if not words or words[0].startswith("#"):
                    continue
                if words[0] == "name":
                    self.name = line.strip()[len("name "):]
                elif words[0] == "key":
                    self.buttons[words[2]] = int(words[1])
                elif words[0] == "abs":
                    self.axes[int(words[1])] = tuple(int(w) for w in words[2:4])
                elif words[0] == "stick":
                    self.sticks[words[1]] = (int(words[2]), int(words[3]))
                elif words[0] == "trigger":
                    self.triggers[words[1]] = int(words[2])


XBOX_STYLE = Layout("xbox_style.pad")
DIRECTINPUT_STYLE = Layout("directinput_style.pad")

# The left stick pushed fully one way; the D-pad's hat takes the same names.
DIRECTIONS = {"up": (0, -1), "down": (0, 1), "left": (-1, 0), "right": (1, 0)}


class Pad:
    """One plugged pad. Buttons by their names in the layout ("a", "start", ...)."""

    def __init__(self, folder, node, layout):
        self.folder = folder
        self.node = node
        self.layout = layout
        self.name = layout.name
        self.path = os.path.join(folder.input_dir, node)
        os.mkfifo(self.path)
        # Read and write: opening never waits for the game, and the game's end of the
        # FIFO never reads as closed while it is plugged.
        self.fd = os.open(self.path, os.O_RDWR | os.O_NONBLOCK)

    def _send(self, *events):
        data = b"".join(INPUT_EVENT.pack(0, 0, t, c, v) for t, c, v in events)
        data += INPUT_EVENT.pack(0, 0, EV_SYN, SYN_REPORT, 0)
        os.write(self.fd, data)

    def _axis_value(self, code, position):
        """position runs from -1 to 1 over the axis' range."""
        low, high = self.layout.axes[code]
        return int(round(low + (position + 1) / 2.0 * (high - low)))

    def press(self, button):
        """A button by its name; "left-trigger" and "right-trigger" pull a trigger fully
        whether it is a button or an axis."""
        if button not in self.layout.buttons and button.endswith("-trigger"):
            self.trigger(button[:-len("-trigger")], 1)
        else:
            self._send((EV_KEY, self.layout.buttons[button], 1))

    def release(self, button):
        if button not in self.layout.buttons and button.endswith("-trigger"):
            self.trigger(button[:-len("-trigger")], 0)
        else:
            self._send((EV_KEY, self.layout.buttons[button], 0))

    def tap(self, button, hold=0.25):
        """Pressed across a few ticks, as a thumb presses it."""
        self.press(button)
        time.sleep(hold)
        self.release(button)

    def taps(self, button, times=1):
        """Presses a button several times, each let go for as long as it was held."""
        for _ in range(times):
            self.tap(button, 0.12)
            time.sleep(0.12)

    def pushes(self, direction, times=1):
        """Pushes the left stick one way several times, each shorter than the menus'
        repeat delay: one move a push."""
        for _ in range(times):
            self.hold(direction, 0.12)
            time.sleep(0.12)

    def stick(self, which, x, y):
        """Puts a stick ("left", "right" or "hat") at x, y, each from -1 to 1, y down."""
        cx, cy = self.layout.sticks[which]
        self._send((EV_ABS, cx, self._axis_value(cx, x)), (EV_ABS, cy, self._axis_value(cy, y)))

    def trigger(self, which, amount):
        """Pulls the left or right trigger from 0 (rest) to 1; a digital one is pressed
        past half way."""
        code = self.layout.triggers[which]
        if code in self.layout.axes:
            self._send((EV_ABS, code, self._axis_value(code, amount * 2 - 1)))
        else:
            self._send((EV_KEY, code, 1 if amount > 0.5 else 0))

    def hold(self, what, seconds, stick="left"):
        """Holds a direction of a stick ("up", "down", "left", "right") or a button for
        a while, then lets it go."""
        if what in DIRECTIONS:
            self.stick(stick, *DIRECTIONS[what])
            time.sleep(seconds)
            self.stick(stick, 0, 0)
        else:
            self.tap(what, seconds)

    def hold_until_logged(self, game, what, text, timeout=15, stick="left"):
        """Holds a button or direction until the log shows one more line holding text,
        again after a pause when a press shows nothing within a few seconds (a loaded
        machine's tick can outlast a short press). Returns the line."""
        before = sum(text in line for line in game.log_lines())
        end = time.time() + timeout
        while True:
            if what in DIRECTIONS:
                self.stick(stick, *DIRECTIONS[what])
            else:
                self.press(what)
            seen = None
            try:
                until = min(end, time.time() + 3)
                while seen is None and time.time() < until and game.running():
                    matches = [line for line in game.log_lines() if text in line]
                    if len(matches) > before:
                        seen = matches[-1]
                    else:
                        time.sleep(0.05)
            finally:
                if what in DIRECTIONS:
                    self.stick(stick, 0, 0)
                else:
                    self.release(what)
            if seen is not None:
                time.sleep(0.3)  # a tick sees the release before any next press
                return seen
            if time.time() >= end or not game.running():
                raise AssertionError("pad %s never brought a new %r line; log:\n%s"
                                     % (what, text, "\n".join(game.log_lines()[-30:])))
            time.sleep(0.3)

    def quit_from_the_pause_menu(self, game):
        """Pauses (Start), goes up from Resume round to Quit and takes it (A); the game
        must end with status 0."""
        self.hold_until_logged(game, "start", "Paused at score")
        # Shorter than the repeat's delay: one row.
        self.hold("up", 0.3)
        time.sleep(0.3)
        self.press("a")
        status = game.wait_exit(15)
        assert status == 0, (status, game.log_lines()[-10:], game.stderr())

    def unplug(self):
        if self.fd is None:
            return
        os.close(self.fd)
        self.fd = None
        os.unlink(self.path)
        os.unlink(os.path.join(self.folder.pads_dir, self.node))


class PadFolder:
    """The control folder: the pads plugged into the game's view of /dev/input."""

    def __init__(self):
        if not os.path.exists(FAKE_PAD_LIB):
            raise AssertionError("no pad stand-in at %s (FAKE_PAD_LIB)" % FAKE_PAD_LIB)
        self.root = tempfile.mkdtemp(prefix="vornheld_pads_")
        self.input_dir = os.path.join(self.root, "input")
        self.pads_dir = os.path.join(self.root, "pads")
        os.mkdir(self.input_dir)
        os.mkdir(self.pads_dir)
        self.pads = []
        self.plugged = 0

    def game_env(self):
        return {"LD_PRELOAD": os.path.abspath(FAKE_PAD_LIB), "VORNHELD_FAKE_PAD_DIR": self.root}

    def plug(self, layout):
        """Plugs in a pad: its description first, then its node, as a device's node
        appears once the kernel knows it."""
        node = "event%d" % self.plugged
        self.plugged += 1
        shutil.copy(layout.path, os.path.join(self.pads_dir, node))
        pad = Pad(self, node, layout)
        self.pads.append(pad)
        return pad

    def close(self):
        for pad in self.pads:
            pad.unplug()
        shutil.rmtree(self.root, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False


def pad_game(pads, env=None, **kwargs):
    """The game with the stand-in preloaded into its process alone (xdotool and the
    screenshots run without it)."""
    return Game(game_env=pads.game_env(), env=env, **kwargs)
