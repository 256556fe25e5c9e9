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

from harness import GAME_DIR, Game

FAKE_PAD_LIB = os.environ.get("FAKE_PAD_LIB",
                              os.path.join(GAME_DIR, "..", "libfake_evdev.so"))

# linux/input-event-codes.h
EV_SYN, EV_KEY, EV_ABS = 0x00, 0x01, 0x03
SYN_REPORT = 0
BUS_USB = 0x03
ABS_X, ABS_Y, ABS_Z, ABS_RX, ABS_RY, ABS_RZ = 0x00, 0x01, 0x02, 0x03, 0x04, 0x05
ABS_HAT0X, ABS_HAT0Y = 0x10, 0x11
BTN_TRIGGER, BTN_THUMB, BTN_THUMB2, BTN_TOP, BTN_TOP2, BTN_PINKIE = range(0x120, 0x126)
BTN_BASE, BTN_BASE2, BTN_BASE3, BTN_BASE4, BTN_BASE5, BTN_BASE6 = range(0x126, 0x12c)
BTN_SOUTH, BTN_EAST, BTN_NORTH, BTN_WEST = 0x130, 0x131, 0x133, 0x134
BTN_TL, BTN_TR, BTN_SELECT, BTN_START, BTN_MODE, BTN_THUMBL, BTN_THUMBR = (
    0x136, 0x137, 0x13a, 0x13b, 0x13c, 0x13d, 0x13e)

# struct input_event: a struct timeval, then type, code and value.
INPUT_EVENT = struct.Struct("@llHHi")


class Layout:
    """A pad as the kernel describes it: its buttons by what they are called on the pad,
    its axes with their ranges (code, minimum, maximum, resting value, fuzz, flat), and
    which axes the sticks and triggers are. Buttons listed in triggers are digital ones."""

    def __init__(self, name, vendor, product, buttons, axes, sticks, triggers):
        self.name = name
        self.vendor, self.product = vendor, product
        self.buttons = buttons
        self.axes = {a[0]: a for a in axes}
        self.sticks = sticks
        self.triggers = triggers


# An Xbox-style pad as its kernel driver shows it: eleven buttons, two sticks, two
# analogue triggers on Z and RZ, the D-pad as a hat.
XBOX_STYLE = Layout(
    "Vornheld Test Pad (Xbox-style)", 0x1209, 0x0001,
    buttons={"a": BTN_SOUTH, "b": BTN_EAST, "x": BTN_NORTH, "y": BTN_WEST,
             "left shoulder": BTN_TL, "right shoulder": BTN_TR, "back": BTN_SELECT,
             "start": BTN_START, "guide": BTN_MODE, "left thumb": BTN_THUMBL,
             "right thumb": BTN_THUMBR},
    axes=[(ABS_X, -32768, 32767, 0, 16, 128), (ABS_Y, -32768, 32767, 0, 16, 128),
          (ABS_Z, 0, 255, 0, 0, 0), (ABS_RX, -32768, 32767, 0, 16, 128),
          (ABS_RY, -32768, 32767, 0, 16, 128), (ABS_RZ, 0, 255, 0, 0, 0),
          (ABS_HAT0X, -1, 1, 0, 0, 0), (ABS_HAT0Y, -1, 1, 0, 0, 0)],
    sticks={"left": (ABS_X, ABS_Y), "right": (ABS_RX, ABS_RY), "hat": (ABS_HAT0X, ABS_HAT0Y)},
    triggers={"left": ABS_Z, "right": ABS_RZ})

# The DirectInput-style layout of many cheap USB pads: twelve numbered buttons (1 and 2
# on the face, 5 and 6 the shoulders, 7 and 8 the triggers, 9 Select, 10 Start, 11 and
# 12 the sticks pressed), the right stick on Z and RZ, the D-pad as a hat.
DIRECTINPUT_STYLE = Layout(
    "Vornheld Test Pad (DirectInput-style)", 0x1209, 0x0002,
    buttons={"a": BTN_TRIGGER, "b": BTN_THUMB, "x": BTN_THUMB2, "y": BTN_TOP,
             "left shoulder": BTN_TOP2, "right shoulder": BTN_PINKIE,
             "left trigger": BTN_BASE, "right trigger": BTN_BASE2, "back": BTN_BASE3,
             "start": BTN_BASE4, "left thumb": BTN_BASE5, "right thumb": BTN_BASE6},
    axes=[(ABS_X, 0, 255, 128, 0, 15), (ABS_Y, 0, 255, 128, 0, 15),
          (ABS_Z, 0, 255, 128, 0, 15), (ABS_RZ, 0, 255, 128, 0, 15),
          (ABS_HAT0X, -1, 1, 0, 0, 0), (ABS_HAT0Y, -1, 1, 0, 0, 0)],
    sticks={"left": (ABS_X, ABS_Y), "right": (ABS_Z, ABS_RZ), "hat": (ABS_HAT0X, ABS_HAT0Y)},
    triggers={"left": BTN_BASE, "right": BTN_BASE2})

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
        _, low, high = self.layout.axes[code][:3]
        return int(round(low + (position + 1) / 2.0 * (high - low)))

    def press(self, button):
        self._send((EV_KEY, self.layout.buttons[button], 1))

    def release(self, button):
        self._send((EV_KEY, self.layout.buttons[button], 0))

    def tap(self, button, hold=0.25):
        """Pressed across a few ticks, as a thumb presses it."""
        self.press(button)
        time.sleep(hold)
        self.release(button)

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
        lines = ["name " + layout.name,
                 "id %d %d %d %d" % (BUS_USB, layout.vendor, layout.product, 0x0100)]
        lines += ["key %d" % code for code in sorted(layout.buttons.values())]
        lines += ["abs %d %d %d %d %d %d" % axis for _, axis in sorted(layout.axes.items())]
        with open(os.path.join(self.pads_dir, node), "w") as f:
            f.write("\n".join(lines) + "\n")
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
