"""With a sound device the music is heard and shutdown frees the audio cleanly.

The device is a private PulseAudio server with a null sink whose monitor is
recorded while the game runs.
"""
import array
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from harness import Game, run_tests  # noqa: E402


class PulseServer:
    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="vornheld_pulse_")
        home = os.path.join(self.root, "home")
        runtime = os.path.join(self.root, "run")
        os.makedirs(home)
        os.makedirs(runtime, mode=0o700)
        self.env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime)
        for var in ("PULSE_SERVER", "PULSE_RUNTIME_PATH"):
            self.env.pop(var, None)
        subprocess.run(["pulseaudio", "-n", "--daemonize=yes", "--exit-idle-time=-1",
                        "-L", "module-null-sink sink_name=rec",
                        "-L", "module-native-protocol-unix"],
                       env=self.env, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=30)
        for _ in range(50):
            if subprocess.run(["pactl", "set-default-sink", "rec"], env=self.env,
                              stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode == 0:
                break
            time.sleep(0.1)
        self.raw = os.path.join(self.root, "out.raw")
        self._out = open(self.raw, "wb")
        self.recorder = subprocess.Popen(["parec", "-d", "rec.monitor", "--format=s16le",
                                          "--rate=44100", "--channels=2"],
                                         env=self.env, stdout=self._out,
                                         stderr=subprocess.DEVNULL)

    def rms(self, start_seconds=0.0):
        """RMS of the recording from start_seconds on, in 16-bit units."""
        self._out.flush()
        with open(self.raw, "rb") as f:
            data = f.read()
        samples = array.array("h")
        samples.frombytes(data[:len(data) // 2 * 2])
        samples = samples[int(start_seconds * 44100 * 2):]
        if not samples:
            return 0.0
        return math.sqrt(sum(s * s for s in samples) / len(samples))

    def seconds(self):
        self._out.flush()
        return os.path.getsize(self.raw) / (44100 * 4)

    def close(self):
        self.recorder.terminate()
        self.recorder.wait(5)
        self._out.close()
        subprocess.run(["pulseaudio", "--kill"], env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        shutil.rmtree(self.root, ignore_errors=True)


def silence(path):
    subprocess.run(["sox", "-n", "-r", "44100", "-c", "2", path, "trim", "0", "0.5"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def run_game(keep_audible, drive=None):
    """Runs the game with every sound silent except those keep_audible says
    yes to (a function of the path under Data); returns the RMS heard while
    it ran and the log. The game is ended with Escape and must exit with 0."""
    pulse = PulseServer()
    try:
        env = {"HOME": pulse.env["HOME"], "XDG_RUNTIME_DIR": pulse.env["XDG_RUNTIME_DIR"]}
        with Game(copy_data=True, start=False, env=env) as g:
            data = os.path.join(g.workdir, "Data")
            for folder, _, files in os.walk(data):
                for name in files:
                    path = os.path.join(folder, name)
                    if name.endswith(".ogg") and not keep_audible(os.path.relpath(path, data)):
                        silence(path)
            start = pulse.seconds()
            g.start()
            g.wait_log("Timer started")
            g.focus()
            if drive:
                drive(g)
            time.sleep(3)
            heard = pulse.rms(start_seconds=start)
            lines = g.log_lines()
            assert g.running(), g.stderr()[-2000:]
            # The shutdown stops the samples and the music and frees them.
            status = g.quit_with_escape(10)
            assert status == 0, (status, g.stderr()[-2000:])
            return heard, lines
    finally:
        pulse.close()


def test_music_is_heard():
    heard, lines = run_game(lambda p: p == os.path.join("Musics", "Track1.ogg"))
    assert not any("without sound" in l for l in lines), lines
    assert "Loaded Data/Musics/Track1.ogg correctly." in lines, lines
    assert heard > 100, heard


def test_effects_are_heard():
    def fire(g):
        g.mousemove(512, 300)
        g.mousedown(1)
        time.sleep(1.0)
        g.mouseup(1)

    heard, lines = run_game(lambda p: p.startswith("Sounds"), drive=fire)
    assert "Loaded Data/Sounds/MachGun.ogg correctly." in lines, lines
    assert heard > 100, heard


def test_silent_data_is_silent():
    # The measurement itself: with every sound silenced nothing is heard.
    heard, _ = run_game(lambda p: False)
    assert heard < 5, heard


if __name__ == "__main__":
    if not shutil.which("pulseaudio") or not shutil.which("parec"):
        print("SKIP: PulseAudio is not installed")
        sys.exit(0)
    run_tests([test_music_is_heard, test_effects_are_heard, test_silent_data_is_silent])
