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
from harness import ROUND_SEED, Game, run_tests  # noqa: E402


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

    def samples(self, start_seconds=0.0):
        """The recorded 16-bit samples from start_seconds on."""
        self._out.flush()
        with open(self.raw, "rb") as f:
            data = f.read()
        samples = array.array("h")
        samples.frombytes(data[:len(data) // 2 * 2])
        return samples[int(start_seconds * 44100 * 2):]

    def rms(self, start_seconds=0.0):
        """RMS of the recording from start_seconds on, in 16-bit units."""
        samples = self.samples(start_seconds)
        if not samples:
            return 0.0
        return math.sqrt(sum(s * s for s in samples) / len(samples))

    def clipped(self, start_seconds=0.0):
        """Samples at full scale from start_seconds on, and their total count."""
        samples = self.samples(start_seconds)
        return sum(1 for s in samples if s >= 32767 or s <= -32767), len(samples)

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


def run_game(keep_audible, drive=None, settings=None, measure=None, seed=None):
    """Runs the game with every sound silent except those keep_audible says
    yes to (a function of the path under Data); returns the RMS heard while
    it ran and the log (and measure(pulse, start) when given). The game is
    ended with Escape and must exit with 0. seed: the first round's."""
    pulse = PulseServer()
    try:
        env = {"HOME": pulse.env["HOME"], "XDG_RUNTIME_DIR": pulse.env["XDG_RUNTIME_DIR"]}
        with Game(settings=settings, copy_data=True, start=False, env=env, seed=seed) as g:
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
            measured = measure(pulse, start) if measure else None
            lines = g.log_lines()
            assert g.running(), g.stderr()[-2000:]
            # The shutdown stops the samples and the music and frees them.
            status = g.quit_with_escape(10)
            assert status == 0, (status, g.stderr()[-2000:])
            return (heard, lines, measured) if measure else (heard, lines)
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


def fire_both(g):
    g.mousemove(512, 300)
    g.mousedown(1)
    g.mousedown(3)
    time.sleep(1.5)
    g.mouseup(3)
    g.mouseup(1)


HIT_SOUND = os.path.join("Sounds", "Hit.ogg")


def hit_while_standing(g):
    # The seeded round's jeeps strike the standing tank within its first seconds:
    # the clank loads, heard or not, when first asked for.
    g.wait_log("Loaded Data/Sounds/Hit.ogg correctly.", timeout=30)


def fire_both_and_be_hit(g):
    fire_both(g)
    hit_while_standing(g)


def test_a_hit_on_the_tank_is_heard():
    heard, lines = run_game(lambda p: p == HIT_SOUND, drive=hit_while_standing, seed=ROUND_SEED)
    print("hit heard at rms %.0f" % heard)
    assert heard > 30, heard


def test_zero_volumes_record_silence():
    music = os.path.join("Musics", "Track1.ogg")
    # The effects' case fires in the seeded round and waits for the tank to be hit.
    cases = [
        ("music at 0, only the music audible", {"MusicVolume": "0"}, lambda p: p == music,
         fire_both, None),
        ("effects at 0, only effects audible, firing, the tank hit", {"EffectsVolume": "0"},
         lambda p: p.startswith("Sounds"), fire_both_and_be_hit, ROUND_SEED),
        ("both at 0, everything audible, firing", {"MusicVolume": "0", "EffectsVolume": "0"},
         lambda p: True, fire_both, None),
    ]
    for what, audio, audible, drive, seed in cases:
        heard, lines = run_game(audible, drive=drive, settings={"Audio": audio}, seed=seed)
        assert not any(l.startswith("Warning: ") for l in lines), (what, lines)
        assert heard < 5, (what, heard)


def test_half_volume_is_quieter_but_heard():
    music = os.path.join("Musics", "Track1.ogg")
    full, _ = run_game(lambda p: p == music)
    half, lines = run_game(lambda p: p == music, settings={"Audio": {"MusicVolume": "0.5"}})
    assert half > 100, half
    # The tune is not steady, so the ratio is only roughly one half.
    assert 0.3 * full < half < 0.7 * full, (full, half)


def test_bad_volume_warns_and_plays_at_full():
    music = os.path.join("Musics", "Track1.ogg")
    heard, lines = run_game(lambda p: p == music,
                            settings={"Audio": {"MusicVolume": "loud", "EffectsVolume": "7"}})
    assert 'Warning: Audio/MusicVolume "loud" is not a number, 1 is used instead.' in lines, lines
    assert "Warning: Audio/EffectsVolume 7 is outside 0 to 1, 1 is used instead." in lines, lines
    assert heard > 100, heard


def test_full_mix_does_not_clip():
    # Music and effects at full volume while both weapons fire.
    heard, _, (clipped, total) = run_game(lambda p: True, drive=fire_both,
                                          measure=lambda pulse, start: pulse.clipped(start))
    print("full mix: rms %.0f, %d of %d samples at full scale" % (heard, clipped, total))
    assert heard > 100, heard
    assert clipped == 0, (clipped, total)


def test_m_mutes_and_unmutes_everything():
    pulse = PulseServer()
    try:
        env = {"HOME": pulse.env["HOME"], "XDG_RUNTIME_DIR": pulse.env["XDG_RUNTIME_DIR"]}
        with Game(env=env) as g:
            g.wait_log("Timer started")
            g.focus()
            g.mousemove(512, 300)
            g.mousedown(1)  # the machine gun keeps firing throughout
            time.sleep(1.5)
            playing = pulse.seconds()
            time.sleep(1.0)
            g.key("m")
            g.wait_log("Sound muted")
            # What was already buffered plays out; on a loaded machine that took over 0.5 s.
            time.sleep(1.5)
            muted_from = pulse.seconds()
            time.sleep(1.5)
            muted_to = pulse.seconds()
            g.key("m")
            g.wait_log("Sound unmuted")
            time.sleep(0.5)
            unmuted_from = pulse.seconds()
            time.sleep(1.0)
            g.mouseup(1)

            def rms_between(a, b):
                pulse._out.flush()
                with open(pulse.raw, "rb") as f:
                    f.seek(int(a * 44100) * 4)
                    data = f.read(int((b - a) * 44100) * 4)
                samples = array.array("h")
                samples.frombytes(data[:len(data) // 2 * 2])
                return math.sqrt(sum(x * x for x in samples) / max(1, len(samples)))

            before = rms_between(playing, playing + 1.0)
            muted = rms_between(muted_from, muted_to)
            after = rms_between(unmuted_from, pulse.seconds())
            assert before > 100 and after > 100, (before, muted, after)
            assert muted < 5, (before, muted, after)
            status = g.quit_with_escape(10)
            assert status == 0, (status, g.stderr()[-2000:], g.log_lines()[-5:])
    finally:
        pulse.close()


def test_silent_data_is_silent():
    # The measurement itself: with every sound silenced nothing is heard.
    heard, _ = run_game(lambda p: False)
    assert heard < 5, heard


if __name__ == "__main__":
    if not shutil.which("pulseaudio") or not shutil.which("parec"):
        print("SKIP: PulseAudio is not installed")
        sys.exit(0)
    run_tests([test_music_is_heard, test_effects_are_heard, test_a_hit_on_the_tank_is_heard,
               test_silent_data_is_silent,
               test_zero_volumes_record_silence, test_half_volume_is_quieter_but_heard,
               test_bad_volume_warns_and_plays_at_full, test_full_mix_does_not_clip,
               test_m_mutes_and_unmutes_everything])
