"""Drives the real game binary in a temporary folder under a private Xvfb.

Usage:
    from harness import Game
    with Game() as g:
        g.ready()  # first tick, window, keyboard focus
        assert g.quit_with_escape(5) == 0

KEEP_SHOTS=folder keeps the screenshots tests take; KEEP_WORKDIR=1 keeps the
working folders.
"""
import os
import re
import shutil
import subprocess
import tempfile
import time

GAME_DIR = os.environ.get("GAME_DIR", os.path.join(os.path.dirname(__file__), "../../build/game"))
SOURCE_DIR = os.environ.get("SOURCE_DIR", os.path.join(os.path.dirname(__file__), "../.."))
# The interpreter that has the data generator's modules (the build passes the one it found).
PYTHON = os.environ.get("PYTHON", "/usr/bin/python3")

# Screenshots worth a look after the run are copied here when set.
SHOT_DIR = os.environ.get("KEEP_SHOTS")
# The environment of a sound device that plays into nothing (there is none here
# otherwise): tests that know a shot by its sound's first load in the log use it.
NULL_SOUND = {"ALSA_CONFIG_PATH": os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                               "null_sound.conf")}

# The name the game gives a saved panel: Screen<day>_<month>_<year> - <h>_<m>_<s>.png,
# the month from 1; "-2" and on before ".png" when that name is taken already.
SCREENSHOT_NAME = re.compile(r"^Screen(\d+)_(\d+)_(\d+) - (\d+)_(\d+)_(\d+)(?:-(\d+))?\.png$")

# The first round's seed for tests that wait for the tank's end or need it to last a
# while. Left standing, its tank lasts 15 to 18 s of play whatever the time steps
# (1 071 ticks at a step of 1); a loaded machine stretches that in wall time only.
ROUND_SEED = 777

DEFAULT_SETTINGS = {
    "Display": {
        "Width": "1024",
        "Height": "768",
        "MotionBlur": "3.0",
        "AspectRatio": "-1",
        "Windowed": "1",
        "Driver": "OGL",
        "VSync": "0",
        "RenderScale": "auto",
    },
    "Audio": {"SamplesReserved": "16"},
    "Game": {"WindowTitle": "Vornheld", "FPS": "60"},
}


def settings_text(settings):
    lines = []
    for section, keys in settings.items():
        lines.append("[%s]" % section)
        for k, v in keys.items():
            lines.append("%s = %s" % (k, v))
        lines.append("")
    return "\n".join(lines)


def merged_settings(overrides):
    result = {s: dict(k) for s, k in DEFAULT_SETTINGS.items()}
    for section, keys in (overrides or {}).items():
        result.setdefault(section, {}).update(keys)
    return result


class Xvfb:
    """A private X server on the first free display number."""

    def __init__(self, size="1280x1024x24"):
        self.proc = None
        for n in range(100 + os.getpid() % 200, 600):
            if os.path.exists("/tmp/.X%d-lock" % n) or os.path.exists("/tmp/.X11-unix/X%d" % n):
                continue
            proc = subprocess.Popen(["Xvfb", ":%d" % n, "-screen", "0", size, "-nolisten", "tcp",
                                     "-noreset"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(100):
                if os.path.exists("/tmp/.X11-unix/X%d" % n) or proc.poll() is not None:
                    break
                time.sleep(0.05)
            if proc.poll() is None:
                self.proc = proc
                self.display = ":%d" % n
                time.sleep(0.2)
                return
        raise RuntimeError("no free X display")

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()


class Game:
    """The game running in its own working directory.

    settings: None for the defaults above, a dict of overrides per section,
              False for no Settings.ini at all, or a str written as the file.
    data_dir: the Data folder to use (default: the built one, linked; False: none);
              copy_data=True gives the test a private copy it may change.
    args: command-line arguments given to the game.
    program: what to run instead of the built binary (the installed launcher), and
    log_dir: the folder it writes its log to when that is not the working directory.
    env: variables to set; a value of None removes the variable.
    game_env: variables set for the game's process alone, not for xdotool and the rest.
    beside: another Game whose working folder this one runs in too (a second copy of
            the game in one folder): its Settings.ini and Data serve both, the folder
            stays until that Game closes, and this one's output goes to files of its own.
    seed: the first round's seed (--seed). A test whose outcome depends on how long the
    tank lives gives one, so that the jeeps come the same way on every run; the round
    still follows the machine's time steps, which a loaded machine stretches.
    """

    def __init__(self, settings=None, data_dir=None, copy_data=False, start=True,
                 title="Vornheld", env=None, args=(), program=None, log_dir=None, beside=None,
                 seed=None, game_env=None):
        self.args = list(args)
        if seed is not None:
            self.args += ["--seed", str(seed)]
        self.program = program or os.path.join(GAME_DIR, "vornheld")
        self.owns_workdir = beside is None
        self.workdir = beside.workdir if beside else tempfile.mkdtemp(prefix="vornheld_bb_")
        self.output_name = "copy%d" % id(self) if beside else ""
        self.log_dir = log_dir or self.workdir
        self.title = title
        self.proc = None
        self.window = None
        if self.owns_workdir:
            self._fill_workdir(settings, data_dir, copy_data)
        self.xvfb = Xvfb()
        self.env = dict(os.environ)
        self.env["DISPLAY"] = self.xvfb.display
        # No sound server unless a test brings its own.
        for var in ("PULSE_SERVER", "PULSE_RUNTIME_PATH"):
            self.env.pop(var, None)
        for var, value in (env or {}).items():
            if value is None:
                self.env.pop(var, None)
            else:
                self.env[var] = value
        self.game_env = dict(game_env or {})
        if start:
            self.start()

    def _fill_workdir(self, settings, data_dir, copy_data):
        if settings is not False:
            text = settings if isinstance(settings, str) else settings_text(merged_settings(settings))
            with open(os.path.join(self.workdir, "Settings.ini"), "w") as f:
                f.write(text)
        src_data = data_dir or os.path.join(GAME_DIR, "Data")
        if copy_data:
            shutil.copytree(src_data, os.path.join(self.workdir, "Data"))
        elif data_dir is not False:
            os.symlink(os.path.abspath(src_data), os.path.join(self.workdir, "Data"))

    # --- process -------------------------------------------------------------
    def start(self):
        self.window = None
        self.stdout_path = os.path.join(self.workdir, "stdout%s.txt" % self.output_name)
        self.stderr_path = os.path.join(self.workdir, "stderr%s.txt" % self.output_name)
        self._out = open(self.stdout_path, "wb")
        self._err = open(self.stderr_path, "wb")
        self.proc = subprocess.Popen([self.program] + self.args,
                                     cwd=self.workdir, env=dict(self.env, **self.game_env),
                                     stdout=self._out,
                                     stderr=self._err, stdin=subprocess.DEVNULL)
        return self

    def running(self):
        return self.proc is not None and self.proc.poll() is None

    def wait_exit(self, timeout=10):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def stdout(self):
        self._out.flush()
        with open(self.stdout_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def stderr(self):
        self._err.flush()
        with open(self.stderr_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    # --- log -----------------------------------------------------------------
    def log_path(self):
        return os.path.join(self.log_dir, "gamelog.txt")

    def log_lines(self):
        try:
            with open(self.log_path(), "rb") as f:
                return f.read().decode("utf-8", "replace").splitlines()
        except FileNotFoundError:
            return []

    def wait_log(self, text, timeout=15):
        """Waits until a log line contains text; returns that line."""
        end = time.time() + timeout
        while time.time() < end:
            for line in self.log_lines():
                if text in line:
                    return line
            if not self.running():
                break
            time.sleep(0.05)
        for line in self.log_lines():
            if text in line:
                return line
        raise AssertionError("log never showed %r; log:\n%s\nstderr:\n%s"
                             % (text, "\n".join(self.log_lines()), self.stderr()))

    def wait_output(self, text, timeout=15):
        """Waits until a line of standard output contains text; returns that line. For a
        copy whose log is not gamelog.txt (or none but standard output)."""
        end = time.time() + timeout
        while True:
            for line in self.stdout().splitlines():
                if text in line:
                    return line
            if time.time() >= end or not self.running():
                break
            time.sleep(0.05)
        for line in self.stdout().splitlines():
            if text in line:
                return line
        raise AssertionError("standard output never showed %r:\n%s\nstderr:\n%s"
                             % (text, self.stdout()[-3000:], self.stderr()[-2000:]))

    # --- X -------------------------------------------------------------------
    def xdotool(self, *args, check=True):
        r = subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=20)
        self._last_ok = r.returncode == 0
        if check and r.returncode != 0:
            raise AssertionError("xdotool %s failed: %s" % (args, r.stderr.decode()))
        return r.stdout.decode()

    def find_window(self, name, timeout=15):
        end = time.time() + timeout
        while time.time() < end:
            out = self.xdotool("search", "--onlyvisible", "--name", "^%s$" % name,
                               check=False).split()
            if out:
                return out[0]
            time.sleep(0.1)
        raise AssertionError("no window named %r" % name)

    def wait_window(self, timeout=15):
        self.window = self.find_window(self.title, timeout)
        return self.window

    def window_size(self):
        out = self.xdotool("getwindowgeometry", self.window or self.wait_window())
        for line in out.splitlines():
            if "Geometry:" in line:
                w, h = line.split(":")[1].strip().split("x")
                return int(w), int(h)
        raise AssertionError("no geometry in %r" % out)

    def focus(self, timeout=10):
        w = self.window or self.wait_window()
        end = time.time() + timeout
        while True:
            # A window that is not mapped yet refuses the focus: try again shortly.
            r = self.xdotool("windowfocus", "--sync", w, check=time.time() > end)
            if r is not None and self._last_ok:
                break
            time.sleep(0.1)
        time.sleep(0.1)

    def ready(self):
        """Waits for the first tick and the window, and gives the window the keyboard."""
        self.wait_log("Timer started")
        self.wait_window()
        self.focus()

    def keydown(self, name):
        self.xdotool("keydown", name)

    def keyup(self, name):
        self.xdotool("keyup", name)

    def key(self, name, hold=0.15):
        # Held across a few ticks, as a finger holds it (a shorter tap counts too).
        self.keydown(name)
        time.sleep(hold)
        self.keyup(name)

    def hold_until_logged(self, name, text, timeout=15):
        """Presses a key until the log shows one more line holding text.

        The game reads the keyboard once a tick; on a loaded machine a tick can outlast a
        short hold, or miss the release between two presses, so the key is held until the
        line shows, and pressed again after a pause when it does not show within a few
        seconds (no new line means the press changed nothing)."""
        before = sum(text in line for line in self.log_lines())
        end = time.time() + timeout
        while True:
            self.keydown(name)
            try:
                seen = None
                until = min(end, time.time() + 3)
                while seen is None and time.time() < until and self.running():
                    matches = [line for line in self.log_lines() if text in line]
                    if len(matches) > before:
                        seen = matches[-1]
                    else:
                        time.sleep(0.05)
            finally:
                self.keyup(name)
            if seen is not None:
                time.sleep(0.3)  # a tick sees the release before any next press
                return seen
            if time.time() >= end or not self.running():
                raise AssertionError("%s never brought a new %r line; log:\n%s"
                                     % (name, text, "\n".join(self.log_lines()[-30:])))
            time.sleep(0.3)

    def mousemove(self, x, y):
        w = self.window or self.wait_window()
        self.xdotool("mousemove", "--window", w, x, y)

    def mousedown(self, button):
        self.xdotool("mousedown", button)

    def mouseup(self, button):
        self.xdotool("mouseup", button)

    def screenshot(self, path=None):
        path = path or os.path.join(self.workdir, "shot_%d.png" % int(time.time() * 1000))
        subprocess.run(["import", "-window", "root", path], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        return path

    def keep_shot(self, name):
        """A screenshot in the working folder, also kept in SHOT_DIR when set."""
        path = self.screenshot(os.path.join(self.workdir, name))
        keep_file(path, name)
        return path

    def keep_shot_until(self, name, check, timeout=15):
        """keep_shot again until check(path) holds: a loaded machine may not have drawn
        the first frames yet. Fails with the last picture's name when it never does."""
        end = time.time() + timeout
        while True:
            path = self.keep_shot(name)
            if check(path):
                return path
            if time.time() >= end:
                raise AssertionError("never seen in %s" % path)
            time.sleep(0.2)

    def saved_screenshots(self):
        """Files the game wrote as screenshots, sorted; named well or not."""
        return sorted(n for n in os.listdir(self.workdir)
                      if n.startswith("Screen") and n.endswith(".png"))

    def close_message_box(self, title="Fatal Error", timeout=15):
        w = self.find_window(title, timeout)
        time.sleep(0.3)
        self.xdotool("windowfocus", "--sync", w, check=False)
        time.sleep(0.2)
        self.xdotool("key", "Return", check=False)
        return w

    def quit_with_escape(self, timeout=10):
        """Holds Escape until the game is gone; returns its exit status (None if it stayed).

        A loaded machine's tick can miss the release of an Escape held just before (one
        that went back from a menu screen, say): then this press is no press to the game.
        A press that ends nothing within a few seconds is let go and made again."""
        end = time.time() + timeout
        status = None
        while status is None and time.time() < end:
            self.keydown("Escape")
            status = self.wait_exit(min(3.0, max(0.1, end - time.time())))
            # The game may be gone before the key is let go, and the X server may
            # go with its last client: the release is sent without a check.
            self.xdotool("keyup", "Escape", check=False)
            if status is None:
                time.sleep(0.5)
        return status

    # --- cleanup -------------------------------------------------------------
    def close(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait(5)
        for f in (getattr(self, "_out", None), getattr(self, "_err", None)):
            if f:
                f.close()
        self.xvfb.stop()
        if not self.owns_workdir:
            return
        if os.environ.get("KEEP_WORKDIR"):
            print("workdir kept:", self.workdir)
        else:
            shutil.rmtree(self.workdir, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False


def keep_file(path, name):
    """Copies a file into SHOT_DIR under name when screenshots are kept."""
    if SHOT_DIR:
        os.makedirs(SHOT_DIR, exist_ok=True)
        shutil.copy(path, os.path.join(SHOT_DIR, name))


def run_tests(tests):
    """Runs test functions in order; prints the result of each, exits non-zero on failure."""
    import sys
    import traceback
    failed = 0
    for t in tests:
        start = time.time()
        try:
            t()
            print("PASS %s (%.1fs)" % (t.__name__, time.time() - start))
        except Exception:
            failed += 1
            print("FAIL %s (%.1fs)" % (t.__name__, time.time() - start))
            traceback.print_exc()
    print("%d passed, %d failed" % (len(tests) - failed, failed))
    sys.exit(1 if failed else 0)
