"""Command-line options: help, version and complaints touch nothing; --nosound plays
silently; --windowed and --fullscreen override Settings.ini for one run."""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from harness import GAME_DIR, ROUND_SEED, SOURCE_DIR, Game, run_tests  # noqa: E402
from test_display_mode import window_manager  # noqa: E402

BINARY = os.path.join(GAME_DIR, "vornheld")
SCREEN = (1280, 1024)

USAGE = """Usage: vornheld [OPTION]...
Top-down arcade tank game: drive, aim with the mouse, survive the jeeps.
Reads Settings.ini and Data/ from the current folder and writes
gamelog.txt, screenshots, Scores.txt and Replays/ there.
After Game Over, V watches the round again.

  --windowed     play in a window this time (overrides Windowed in Settings.ini)
  --fullscreen   play full screen this time (overrides Windowed in Settings.ini)
  --nosound      play without music and sound effects
  --replay FILE  watch a recorded round (Replays/ holds the last ones), then exit;
                 Right skips 10 s, Space runs at 4x, Escape stops
  --verify-replay FILE
                 replay FILE without picture or sound and say whether this
                 version plays it the same (exit 0), not (1), or cannot read it (2)
  --seed N       start the first round from seed N (0 to 4294967295); the log
                 names each round's seed as "Round seed N"
  --check-data [FOLDER]
                 check every data file the game uses (default: Data in the
                 current folder), print each problem, and exit
  --help         show this help and exit
  --version      show the version and exit
"""

NOSOUND_WARNING = "Warning: Sound is off (--nosound), the game runs without sound."


def project_version():
    with open(os.path.join(SOURCE_DIR, "CMakeLists.txt")) as f:
        return re.search(r"project\(Vornheld VERSION ([0-9.]+)", f.read()).group(1)


def refuses_new_files(folder):
    try:
        with open(os.path.join(folder, ".probe"), "x"):
            pass
    except OSError:
        return True
    os.remove(os.path.join(folder, ".probe"))
    return False


class ReadOnlyFolder:
    """An empty folder that refuses new files, also for root (immutable flag)."""

    def __enter__(self):
        self.path = tempfile.mkdtemp(prefix="vornheld_ro_")
        os.chmod(self.path, 0o555)
        self.immutable = False
        if not refuses_new_files(self.path):
            self.immutable = subprocess.run(["chattr", "+i", self.path],
                                            stderr=subprocess.DEVNULL).returncode == 0
        if not refuses_new_files(self.path):
            print("note: %s accepts new files; only its staying empty is checked" % self.path)
        return self.path

    def __exit__(self, *exc):
        if self.immutable:
            subprocess.run(["chattr", "-i", self.path])
        os.chmod(self.path, 0o755)
        shutil.rmtree(self.path, ignore_errors=True)
        return False


def run_plain(args, cwd):
    """The binary run directly, without a display: (status, stdout, stderr)."""
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    r = subprocess.run([BINARY] + args, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=20)
    return r.returncode, r.stdout.decode(), r.stderr.decode()


def test_help_and_version_need_no_display_and_write_nothing():
    version = "vornheld %s\n" % project_version()
    cases = [
        (["--help"], USAGE),
        (["--version"], version),
        (["--nosound", "--help", "--fullscreen"], USAGE),
        (["--version", "--windowed"], version),
    ]
    for args, expected in cases:
        with ReadOnlyFolder() as folder:
            status, out, err = run_plain(args, folder)
            assert (status, out, err) == (0, expected, ""), (args, status, out, err)
            assert os.listdir(folder) == [], (args, os.listdir(folder))


def test_readme_lists_each_option_of_the_help_once():
    """The README's Options table: one row for each option --help names, and no other."""
    with open(os.path.join(SOURCE_DIR, "README.md"), encoding="utf-8") as f:
        readme = f.read()
    table = readme.split("\n### Options\n", 1)[1].strip().split("\n\n", 1)[0]
    rows = re.findall(r"^\| `(--[a-z-]+)", table, re.M)
    helped = re.findall(r"^  (--[a-z-]+)", USAGE, re.M)
    assert sorted(rows) == sorted(helped), (rows, helped)


def test_bad_arguments_exit_2_with_the_usage_on_stderr():
    cases = [
        (["--foo"], "vornheld: unrecognized option '--foo'"),
        (["--help=x"], "vornheld: unrecognized option '--help=x'"),
        (["-h"], "vornheld: unrecognized option '-h'"),
        (["Settings.ini"], "vornheld: unexpected argument 'Settings.ini'"),
        (["--help", "--foo"], "vornheld: unrecognized option '--foo'"),
        (["--windowed", "stray", "--bar"], "vornheld: unexpected argument 'stray'"),
        (["--replay"], "vornheld: option '--replay' requires an argument"),
        (["--nosound", "--verify-replay"], "vornheld: option '--verify-replay' requires an argument"),
        (["--replay", ""], "vornheld: option '--replay' needs a file name"),
        (["--verify-replay", ""], "vornheld: option '--verify-replay' needs a file name"),
        (["--replay", "a.replay", "--check-data"],
         "vornheld: '--replay' and '--check-data' cannot be given together"),
    ]
    for args, complaint in cases:
        # A folder the game could start in: nothing may be written there all the same.
        folder = tempfile.mkdtemp(prefix="vornheld_bad_")
        try:
            with open(os.path.join(folder, "Settings.ini"), "w") as f:
                f.write("[Display]\nWindowed = 1\n")
            status, out, err = run_plain(args, folder)
            assert status == 2, (args, status, out, err)
            assert out == "", (args, out)
            assert err == complaint + "\n" + USAGE, (args, err)
            assert sorted(os.listdir(folder)) == ["Settings.ini"], (args, os.listdir(folder))
        finally:
            shutil.rmtree(folder, ignore_errors=True)


def test_nosound_plays_without_touching_the_audio():
    with Game(args=["--nosound"], seed=ROUND_SEED) as g:
        g.ready()
        # Mute, pause and their undoing all pass through the audio code.
        for key, line in (("m", "Sound muted"), ("m", "Sound unmuted"),
                          ("p", "Paused at score"), ("p", "Resumed at score")):
            g.hold_until_logged(key, line)
        g.mousemove(512, 300)
        g.mousedown(1)
        g.mousedown(3)
        time.sleep(1.0)
        g.mouseup(3)
        g.mouseup(1)
        assert g.running(), g.stderr()[-2000:]
        assert g.quit_with_escape(10) == 0, g.stderr()[-2000:]
        lines = g.log_lines()
        assert lines.count(NOSOUND_WARNING) == 1, lines
        assert lines.index(NOSOUND_WARNING) < lines.index("Allegro installed succesfully"), lines
        # The lines of a start that looked for a device, in the log and from the sound libraries.
        assert not any("No sound device" in l or "could not be reserved" in l for l in lines), lines
        assert "ALSA" not in g.stderr() and "AL lib" not in g.stderr(), g.stderr()[-2000:]


def test_nosound_is_silent_with_a_sound_device():
    if not shutil.which("pulseaudio") or not shutil.which("parec"):
        print("skipped: PulseAudio is not installed")
        return
    from test_audio import PulseServer

    pulse = PulseServer()
    try:
        env = {"HOME": pulse.env["HOME"], "XDG_RUNTIME_DIR": pulse.env["XDG_RUNTIME_DIR"]}
        heard = {}
        # The same start without the option is the proof that the device plays here.
        for args in ([], ["--nosound"]):
            with Game(env=env, args=args) as g:
                start = pulse.seconds()
                g.wait_log("Timer started")
                time.sleep(3)
                heard[tuple(args)] = pulse.rms(start_seconds=start)
                lines = g.log_lines()
                g.focus()
                assert g.quit_with_escape(10) == 0, (args, g.stderr()[-2000:])
            assert ("Loaded Data/Musics/Track1.ogg correctly." in lines) == (not args), (args, lines)
        assert heard[()] > 100, heard
        assert heard[("--nosound",)] < 5, heard
    finally:
        pulse.close()


def window_geometry(g):
    """Position and size of the game's window on the screen."""
    out = subprocess.run(["xwininfo", "-id", g.window], env=g.env, stdout=subprocess.PIPE,
                         check=True, timeout=20).stdout.decode()
    field = {k.strip(): v.strip() for k, v in
             (l.split(":", 1) for l in out.splitlines() if ":" in l)}
    return (int(field["Absolute upper-left X"]), int(field["Absolute upper-left Y"]),
            int(field["Width"]), int(field["Height"]))


def test_windowed_and_fullscreen_override_the_settings_once():
    # A display of the screen's size: full screen covers it all, while the window
    # manager fits a window with its frame inside the screen.
    full = (0, 0) + SCREEN
    cases = [
        ("1", [], None),
        ("1", ["--fullscreen"], "--fullscreen"),
        ("0", ["--windowed"], "--windowed"),
        ("1", ["--fullscreen", "--nosound", "--windowed"], "--windowed"),
        ("0", ["--windowed", "--fullscreen"], "--fullscreen"),
    ]
    for windowed, args, winner in cases:
        what = (windowed, args)
        settings = {"Display": {"Windowed": windowed, "Width": "1280", "Height": "1024"}}
        with Game(settings=settings, args=args, start=False) as g:
            ini = os.path.join(g.workdir, "Settings.ini")
            with open(ini, "rb") as f:
                before = f.read()
            with window_manager(g):
                g.start()
                g.wait_log("Timer started")
                g.wait_window()
                time.sleep(1.0)
                geometry = window_geometry(g)
                lines = g.log_lines()
                g.focus()
                assert g.quit_with_escape(10) == 0, (what, g.stderr()[-2000:])
            expect_full = (winner or ("--windowed" if windowed == "1" else "--fullscreen")) \
                == "--fullscreen"
            if expect_full:
                assert geometry == full, (what, geometry)
            else:
                assert geometry != full and geometry[2:] != SCREEN, (what, geometry)
            overrides = [l for l in lines if "overridden" in l]
            wanted = ["Display/Windowed overridden by " + winner] if winner else []
            assert overrides == wanted, (what, lines)
            assert not any(l.startswith("Warning: ") and "Display" in l for l in lines), \
                (what, lines)
            with open(ini, "rb") as f:
                assert f.read() == before, what


def replay_seed(path):
    """The seed in a replay file's head: after the magic, the version's length and text."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"VORNRPL2", data[:8]
    at = 9 + data[8]
    return struct.unpack("<I", data[at:at + 4])[0]


def seeded_round(seed, seconds=8.0):
    """A round from --seed, the tank standing, its turret following the mouse, quit after
    a while: (log's seeds, replay). A round quit under five seconds keeps none (None)."""
    with Game(seed=seed, args=["--nosound"]) as g:
        g.ready()
        end = time.time() + seconds
        x = 300
        while time.time() < end:
            g.mousemove(x, 300)
            x = 1000 - x
            time.sleep(min(0.5, max(0.0, end - time.time())))
        assert g.quit_with_escape(10) == 0, g.stderr()
        seeds = [l for l in g.log_lines() if l.startswith("Round seed ")]
        folder = os.path.join(g.workdir, "Replays")
        if seconds < 5:
            assert not os.path.exists(folder) or not os.listdir(folder), os.listdir(folder)
            assert any(l.startswith("Replay not kept: ") for l in g.log_lines()), g.log_lines()[-5:]
            return seeds, None
        kept = os.listdir(folder)
        assert len(kept) == 1, kept
        # Kept in a folder of its own, where the game's Data is at hand for a check.
        place = tempfile.mkdtemp(prefix="vornheld_seed_")
        os.symlink(os.path.abspath(os.path.join(GAME_DIR, "Data")), os.path.join(place, "Data"))
        replay = os.path.join(place, kept[0])
        shutil.copy(os.path.join(folder, kept[0]), replay)
        return seeds, replay


def test_seed_starts_the_first_round_from_it():
    seed = 3141592653
    replays = []
    try:
        for _ in range(2):
            seeds, replay = seeded_round(seed)
            replays.append(replay)
            assert seeds == ["Round seed %d" % seed], seeds
            # The round kept was played from that seed: it plays again the same from it.
            assert replay_seed(replay) == seed
            status, out, err = run_plain(["--verify-replay", replay], os.path.dirname(replay))
            assert status == 0 and out.endswith(": matches\n"), (status, out, err)
            # (a checksum every 60 ticks is what tells the rounds apart below)
            assert int(re.search(r": (\d+) ticks", out).group(1)) >= 60, out
        # and from another seed it would have gone otherwise.
        with open(replays[0], "rb") as f:
            data = bytearray(f.read())
        at = 9 + data[8]
        data[at:at + 4] = struct.pack("<I", seed ^ 1)
        other = replays[0] + ".other"
        with open(other, "wb") as f:
            f.write(bytes(data))
        status, out, err = run_plain(["--verify-replay", other], os.path.dirname(other))
        assert status == 1 and "diverges at tick" in out, (status, out, err)
        # Without the option each start draws a seed of its own.
        drawn = []
        for _ in range(2):
            seeds, replay = seeded_round(None, 0.2)
            assert replay is None
            drawn.append(seeds)
        assert all(len(d) == 1 for d in drawn) and drawn[0] != drawn[1], drawn
    finally:
        for r in replays:
            shutil.rmtree(os.path.dirname(r), ignore_errors=True)


if __name__ == "__main__":
    run_tests([test_help_and_version_need_no_display_and_write_nothing,
               test_readme_lists_each_option_of_the_help_once,
               test_bad_arguments_exit_2_with_the_usage_on_stderr,
               test_nosound_plays_without_touching_the_audio,
               test_nosound_is_silent_with_a_sound_device,
               test_windowed_and_fullscreen_override_the_settings_once,
               test_seed_starts_the_first_round_from_it])
