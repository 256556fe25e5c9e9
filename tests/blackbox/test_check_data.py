"""vornheld --check-data on the generated data and on a copy with planted faults,
without a display or a sound device; and the game started on that copy, which logs
each fault once and plays on."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from harness import GAME_DIR, ROUND_SEED, SOURCE_DIR, Game, run_tests  # noqa: E402

sys.path.insert(0, os.path.join(SOURCE_DIR, "tools", "datagen"))
import manifest  # noqa: E402

BINARY = os.path.join(GAME_DIR, "vornheld")
DATA = os.path.join(GAME_DIR, "Data")
TOO_FEW = "3 fields where 4 are needed: name speed loop bounce"


def check(args, cwd, as_user=(), timeout=120):
    """The check run without a display or a sound server: (status, stdout lines, stderr).
    as_user: a command that runs the check as another user."""
    env = dict(os.environ)
    for var in ("DISPLAY", "PULSE_SERVER", "PULSE_RUNTIME_PATH"):
        env.pop(var, None)
    r = subprocess.run(list(as_user) + [BINARY, "--check-data"] + args, cwd=cwd, env=env,
                       stdin=subprocess.DEVNULL, capture_output=True, timeout=timeout)
    return r.returncode, r.stdout.decode().splitlines(), r.stderr.decode()


def files_the_game_uses(data):
    """What the check should count: each file of the manifest, each animations.txt and
    every frame of the sets."""
    count = 0
    for e in manifest.entries():
        count += 1
        if e.kind == "animations":
            for folder, _, files in os.walk(os.path.join(data, e.relative)):
                count += sum(f != "animations.txt" for f in files)
    return count


def plant_faults(data):
    """The faults a modder makes. Returns [(path in the folder, start of the problem the
    check prints)]."""
    gfx = os.path.join(data, "Graphics")
    for frame in os.listdir(os.path.join(gfx, "TankBase", "Drive")):
        os.remove(os.path.join(gfx, "TankBase", "Drive", frame))
    with open(os.path.join(gfx, "Jeep", "animations.txt"), "w") as f:
        f.write("Drive 0.4 1 \n")
    zap = os.path.join(data, "Sounds", "Zap.ogg")
    with open(zap, "rb") as f:
        sound = f.read()
    with open(zap, "wb") as f:
        f.write(sound[:len(sound) // 2])
    with open(os.path.join(gfx, "Box.png"), "w") as f:
        f.write("This is not a picture.\n" * 10)
    top = os.path.join(gfx, "TankTop")
    os.rename(os.path.join(top, "Idle"), os.path.join(top, "Calm"))
    os.rename(os.path.join(top, "Shoot"), os.path.join(top, "Fire"))
    with open(os.path.join(top, "animations.txt"), "w") as f:
        f.write("Calm 0.1 1 0 \nFire 0.4 0 0 \n")
    # Not a fault: the editor trimmed the trailing space.
    with open(os.path.join(gfx, "Smoke", "animations.txt"), "w") as f:
        f.write("Puff 0.08 0 0\n")
    return [
        ("Graphics/TankBase/Drive", "frame folder has no pictures"),
        ("Graphics/Jeep/animations.txt:1", TOO_FEW),
        ("Sounds/Zap.ogg", "truncated: "),
        ("Graphics/Box.png", "not a picture that loads"),
        ("Graphics/TankTop/animations.txt", 'no animation "Idle", which the game plays'),
        ("Graphics/TankTop/animations.txt", 'no animation "Shoot", which the game plays'),
    ]


def test_the_generated_data_has_no_problem():
    expected = "%d files checked, 0 problems" % files_the_game_uses(DATA)
    folder = tempfile.mkdtemp(prefix="vornheld_check_")
    try:
        # From a game folder (Data in the working folder), which stays as it was.
        os.symlink(os.path.abspath(DATA), os.path.join(folder, "Data"))
        os.chmod(folder, 0o555)
        status, out, err = check([], folder)
        assert (status, out, err) == (0, [expected], ""), (status, out, err)
        assert os.listdir(folder) == ["Data"], os.listdir(folder)
        # And a folder named on the command line, from anywhere.
        status, out, err = check([os.path.abspath(DATA)], "/")
        assert (status, out, err) == (0, [expected], ""), (status, out, err)
    finally:
        os.chmod(folder, 0o755)
        shutil.rmtree(folder, ignore_errors=True)


def test_each_planted_fault_is_named_with_its_path():
    with tempfile.TemporaryDirectory() as tmp:
        copy = os.path.join(tmp, "My Data")
        shutil.copytree(DATA, copy)
        planted = plant_faults(copy)
        for folder, cwd in (("My Data", tmp), (copy, "/")):
            status, out, err = check([folder], cwd)
            assert status == 1 and err == "", (folder, status, out, err)
            # (the frames of a set whose description cannot be read are not reached)
            assert re.fullmatch(r"\d+ files checked, %d problems" % len(planted), out[-1]), \
                (folder, out)
            problems = out[:-1]
            assert len(problems) == len(planted), (folder, problems)
            for where, what in planted:
                start = "%s/%s: %s" % (folder, where, what)
                assert sum(p.startswith(start) for p in problems) == 1, (start, problems)


def test_it_cannot_run_without_a_folder():
    with tempfile.TemporaryDirectory() as tmp:
        status, out, err = check([], tmp)
        assert (status, out) == (2, []), (status, out, err)
        assert err == "vornheld: no data folder 'Data'\n", err
        open(os.path.join(tmp, "file"), "w").close()
        status, out, err = check(["file"], tmp)
        assert (status, out, err) == (2, [], "vornheld: no data folder 'file'\n"), \
            (status, out, err)


def test_what_is_no_regular_file_is_named_and_never_read():
    with tempfile.TemporaryDirectory() as tmp:
        copy = os.path.join(tmp, "Data")
        shutil.copytree(DATA, copy)
        gfx = os.path.join(copy, "Graphics")
        # A FIFO opened for reading waits for a writer that never comes.
        os.remove(os.path.join(gfx, "Box.png"))
        os.mkfifo(os.path.join(gfx, "Box.png"))
        drive = os.path.join(gfx, "TankBase", "Drive")
        frame = sorted(os.listdir(drive))[0]
        os.remove(os.path.join(drive, frame))
        os.mkfifo(os.path.join(drive, frame))
        os.remove(os.path.join(gfx, "Jeep", "animations.txt"))
        os.mkfifo(os.path.join(gfx, "Jeep", "animations.txt"))
        os.remove(os.path.join(gfx, "X.png"))
        os.mkdir(os.path.join(gfx, "X.png"))
        os.remove(os.path.join(copy, "Sounds", "Zap.ogg"))
        os.symlink("/dev/null", os.path.join(copy, "Sounds", "Zap.ogg"))
        status, out, err = check(["Data"], tmp, timeout=60)
        planted = ["Graphics/Box.png", "Graphics/TankBase/Drive/" + frame,
                   "Graphics/Jeep/animations.txt", "Graphics/X.png", "Sounds/Zap.ogg"]
        assert status == 1 and err == "", (status, out, err)
        assert sorted(out[:-1]) == sorted("Data/%s: not a regular file" % p for p in planted), out
        assert re.fullmatch(r"\d+ files checked, 5 problems", out[-1]), out


def nobody():
    """A command that runs another as the user nobody, without root's right to read
    everything; None where it cannot be had."""
    if shutil.which("setpriv") is None:
        return None
    cmd = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]
    r = subprocess.run(cmd + ["test", "-x", BINARY], capture_output=True)
    return cmd if r.returncode == 0 else None


def test_an_unreadable_file_says_why():
    as_nobody = nobody()
    if os.geteuid() == 0 and as_nobody is None:
        print("skipped: running as root, and setpriv cannot run the game as nobody")
        return
    with tempfile.TemporaryDirectory() as tmp:
        os.chmod(tmp, 0o755)
        copy = os.path.join(tmp, "Data")
        shutil.copytree(DATA, copy)
        gfx = os.path.join(copy, "Graphics")
        locked = [os.path.join(gfx, "Box.png"), os.path.join(gfx, "Smoke", "animations.txt"),
                  os.path.join(copy, "Sounds", "Zap.ogg")]
        for path in locked:
            os.chmod(path, 0)
        os.chmod(os.path.join(gfx, "TankBase", "Drive"), 0)
        status, out, err = check(["Data"], tmp, as_user=as_nobody or ())
        expected = ["Data/Graphics/Box.png: cannot be read: Permission denied",
                    "Data/Graphics/Smoke/animations.txt: cannot be read: Permission denied",
                    "Data/Sounds/Zap.ogg: cannot be read: Permission denied",
                    "Data/Graphics/TankBase/Drive: frame folder cannot be opened"]
        assert status == 1 and err == "", (status, out, err)
        assert sorted(out[:-1]) == sorted(expected), out
        assert re.fullmatch(r"\d+ files checked, 4 problems", out[-1]), out


def test_a_frame_folder_no_readable_line_names_is_checked():
    with tempfile.TemporaryDirectory() as tmp:
        copy = os.path.join(tmp, "Data")
        shutil.copytree(DATA, copy)
        jeep = os.path.join(copy, "Graphics", "Jeep")
        os.mkdir(os.path.join(jeep, "Spare"))
        # The line of the one animation has lost a field: its frames are still looked at.
        names = [l.split()[0] for l in open(os.path.join(jeep, "animations.txt"))
                 if l.strip() and not l.startswith("#")]
        with open(os.path.join(jeep, "animations.txt"), "w") as f:
            f.write("%s 0.4 1 \n" % names[0])
        first = os.path.join(jeep, names[0])
        for frame in os.listdir(first):
            os.remove(os.path.join(first, frame))
        status, out, err = check(["Data"], tmp)
        assert status == 1 and err == "", (status, out, err)
        assert sorted(out[:-1]) == sorted([
            "Data/Graphics/Jeep/animations.txt:1: " + TOO_FEW,
            "Data/Graphics/Jeep/%s: frame folder has no pictures" % names[0],
            "Data/Graphics/Jeep/Spare: frame folder has no pictures"]), out


def test_the_game_logs_each_fault_once_and_plays_on():
    warnings = [
        "Warning: Data/Graphics/TankBase/Drive has no pictures",
        'Warning: Data/Graphics/TankTop has no animation "Idle"',
        'Warning: Data/Graphics/TankTop has no animation "Shoot"',
        "Warning: Data/Graphics/Jeep/animations.txt line 1: " + TOO_FEW,
    ]
    with Game(copy_data=True, start=False, seed=ROUND_SEED) as g:
        plant_faults(os.path.join(g.workdir, "Data"))
        g.start()
        g.wait_log("Timer started")
        g.focus()
        g.wait_log(warnings[0])
        # The gun puffs smoke and the turret plays Shoot; the first jeep comes within
        # about a second.
        g.mousemove(512, 300)
        for _ in range(3):
            g.mousedown(1)
            g.mousedown(3)
            time.sleep(0.5)
            g.mouseup(3)
            g.mouseup(1)
            time.sleep(0.5)
        g.wait_log(warnings[-1], timeout=30)
        assert g.running(), g.stderr()[-2000:]
        lines = g.log_lines()
        for w in warnings:
            assert lines.count(w) == 1, (w, lines.count(w), [l for l in lines if "Warn" in l])
        # the trimmed line is read: the puff shows its frames
        assert any(l.startswith("Loaded Data/Graphics/Smoke/Puff/") for l in lines), lines
        assert not any("Smoke" in l for l in lines if l.startswith("Warning: ")), lines
        assert g.quit_with_escape(10) == 0, g.stderr()[-2000:]


if __name__ == "__main__":
    run_tests([test_the_generated_data_has_no_problem,
               test_each_planted_fault_is_named_with_its_path,
               test_it_cannot_run_without_a_folder,
               test_what_is_no_regular_file_is_named_and_never_read,
               test_an_unreadable_file_says_why,
               test_a_frame_folder_no_readable_line_names_is_checked,
               test_the_game_logs_each_fault_once_and_plays_on])
