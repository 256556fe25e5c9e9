"""Replays on the real binary: a round played to Game Over is written to Replays/
and --verify-replay matches it with the score the round ended with; V watches it
in the window (the picture moves, the log says so) and returns to Game Over, where
Enter still plays again; damaged copies are refused or diverge, never crash."""
import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from harness import GAME_DIR, ROUND_SEED, SOURCE_DIR, Game, run_tests  # noqa: E402

REPLAY_NAME = re.compile(r"^(?:(\d+)_)?\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d_(\d+)(?:-\d+)?\.replay$")

VORNHELD = os.path.join(GAME_DIR, "vornheld")


def verify(workdir, path):
    p = subprocess.run([VORNHELD, "--verify-replay", path], cwd=workdir, capture_output=True,
                       text=True, timeout=120)
    return p.returncode, p.stdout.strip(), p.stderr


def wait_line(g, prefix, timeout):
    end = time.time() + timeout
    while time.time() < end:
        found = [l for l in g.log_lines() if l.startswith(prefix)]
        if found:
            return found[-1]
        time.sleep(0.3)
    raise AssertionError("no %r in the log after %d s" % (prefix, timeout))


def drive(g, seconds):
    """Drives ahead, turning, for this long: a round played, not just started."""
    g.keydown("w")
    g.keydown("a")
    time.sleep(seconds)
    g.keyup("a")
    g.keyup("w")


def test_a_round_is_recorded_verified_and_watched():
    with Game(seed=ROUND_SEED) as g:
        g.ready()
        g.mousemove(512, 200)
        # The tank stands still until the jeeps destroy it.
        over = wait_line(g, "Round over at score ", 90)
        score = int(over.split()[-1])
        saved = wait_line(g, "Replay saved: ", 10)
        path = saved.split(": ", 1)[1]
        # The first round written into the folder.
        assert re.match(r"Replays/0001_\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d_%d\.replay$" % score, path), path
        full = os.path.join(g.workdir, path)
        size = os.path.getsize(full)

        code, out, err = verify(g.workdir, path)
        assert code == 0, (code, out, err)
        ticks = int(re.search(r": (\d+) ticks", out).group(1))
        assert out == "%s: %d ticks, score %d: matches" % (path, ticks, score), out
        print("replay of %d ticks (%.1f s), %d bytes" % (ticks, ticks / 60.0, size))

        # The round entered the table: Enter confirms the name first, V then watches.
        time.sleep(1.0)
        g.hold_until_logged("Return", "kept under the name")
        # Watching: the picture moves while the label shows, V again returns.
        g.hold_until_logged("v", "Watching a replay of %d ticks" % ticks)
        time.sleep(0.5)
        first = g.screenshot()
        g.keep_shot("replay_watching.png")
        time.sleep(1.0)
        second = g.screenshot()
        assert open(first, "rb").read() != open(second, "rb").read(), "the replay stands still"
        # V again stops it, unless a slow machine already saw it to its end.
        if not any(l.startswith("Replay ended at score ") for l in g.log_lines()):
            g.hold_until_logged("v", "Replay ended at score ", timeout=40)
        ended = wait_line(g, "Replay ended at score ", 5)
        assert int(ended.split()[-1]) == score, (ended, score)
        time.sleep(0.5)
        g.keep_shot("replay_back_at_game_over.png")
        assert not any(l.startswith("Replay saved") for l in g.log_lines()[g.log_lines().index(saved) + 1:])
        g.hold_until_logged("Return", "New round after a score of ")
        drive(g, 8.0)
        assert g.quit_with_escape(10) == 0, g.stderr()
        # Quitting mid-round keeps that round too, when it was played.
        assert len(os.listdir(os.path.join(g.workdir, "Replays"))) == 2, \
            os.listdir(os.path.join(g.workdir, "Replays"))

        # A truncated copy is refused; bytes changed in the middle never crash it.
        data = open(full, "rb").read()
        cut = os.path.join(g.workdir, "cut.replay")
        open(cut, "wb").write(data[: len(data) // 2])
        code, out, _ = verify(g.workdir, cut)
        assert code == 2 and out == cut + ": cannot be read: truncated", (code, out)
        for offset in (len(data) // 3, len(data) // 2, len(data) - 10):
            bent = bytearray(data)
            for i in range(offset, min(offset + 4, len(bent))):
                bent[i] ^= 0x5A
            damaged = os.path.join(g.workdir, "damaged.replay")
            open(damaged, "wb").write(bytes(bent))
            code, out, err = verify(g.workdir, damaged)
            assert code in (1, 2), (offset, code, out, err)
            assert out.startswith(damaged + ": "), out
        code, out, _ = verify(g.workdir, os.path.join(g.workdir, "missing.replay"))
        assert code == 2 and "cannot be read" in out, (code, out)


def test_replay_option_plays_a_file_and_exits():
    src = os.path.join(SOURCE_DIR, "tests", "replays", "machine_gun.replay")
    with Game(start=False) as g:
        shutil.copy(src, os.path.join(g.workdir, "round.replay"))
        g.args = ["--replay", "round.replay"]
        g.start()
        g.wait_log("Watching a replay of ")
        g.wait_window()
        g.focus()
        g.key("space", hold=0.2)  # four times as fast
        for _ in range(3):
            g.key("Right", hold=0.2)  # ten seconds further each
            time.sleep(0.3)
        assert g.wait_exit(60) == 0, g.stderr()
        assert any(l.startswith("Replay ended at score ") for l in g.log_lines())
        assert not os.path.exists(os.path.join(g.workdir, "Replays")) or \
            not os.listdir(os.path.join(g.workdir, "Replays"))


def run_from(workdir, *args):
    p = subprocess.run([VORNHELD] + list(args), cwd=workdir, capture_output=True, text=True,
                       timeout=120, env=dict(os.environ, DISPLAY=""))
    return p.returncode, p.stdout, p.stderr


def test_a_replay_needs_the_data_and_says_what_is_missing():
    replays = sorted(glob.glob(os.path.join(SOURCE_DIR, "tests", "replays", "*.replay")))
    assert replays
    # (what, the frame folder taken from the copied data or None for no Data at all,
    #  what standard error names)
    cases = [
        ("no Data folder", None, "Data/Graphics/TankBase/animations.txt: missing"),
        ("no jeep frames", "Jeep/Drive", "Data/Graphics/Jeep/Drive: frame folder missing"),
        ("no smoke frames", "Smoke/Puff", "Data/Graphics/Smoke/Puff: frame folder missing"),
    ]
    for what, removed, named in cases:
        workdir = tempfile.mkdtemp(prefix="vornheld_bb_")
        try:
            if removed:
                shutil.copytree(os.path.join(GAME_DIR, "Data"), os.path.join(workdir, "Data"))
                shutil.rmtree(os.path.join(workdir, "Data", "Graphics", removed))
            for replay in replays:
                for option in ("--verify-replay", "--replay"):
                    code, out, err = run_from(workdir, option, replay)
                    assert code == 2, (what, option, replay, code, out, err)
                    assert named in err, (what, option, replay, err)
                    assert err.startswith(replay + ": cannot be "), (what, option, err)
                    assert out == "", (what, option, out)
        finally:
            shutil.rmtree(workdir, ignore_errors=True)
def old_rounds(folder, count, hours_from_now, first_score=1):
    """Files named and dated as an older version wrote them, an hour apart from
    hours_from_now on, oldest first; touch -d gives each its time."""
    os.makedirs(folder, exist_ok=True)
    names = []
    for i in range(count):
        when = time.time() + (hours_from_now + i) * 3600
        name = time.strftime("%Y-%m-%d_%H-%M-%S", time.localtime(when)) + "_%d.replay" % (first_score + i)
        path = os.path.join(folder, name)
        with open(path, "w") as f:
            f.write("an older round\n")
        subprocess.run(["touch", "-d", "@%d" % int(when), path], check=True)
        names.append(name)
    return names


def replays_in(folder):
    return sorted(n for n in os.listdir(folder) if REPLAY_NAME.match(n))


def play_and_end(g, end, seconds=8.0):
    """Plays a few seconds and ends the game with `end`; returns the replay it saved."""
    g.ready()
    drive(g, seconds)
    end(g)
    assert g.wait_exit(20) is not None, "the game did not end"
    saved = [l for l in g.log_lines() if l.startswith("Replay saved: ")]
    assert len(saved) == 1, "\n".join(g.log_lines()[-20:])
    return saved[0].split(": ", 1)[1]


def test_rounds_written_after_the_clock_was_put_back_stay():
    with Game(seed=ROUND_SEED) as g:
        folder = os.path.join(g.workdir, "Replays")
        # Twenty better rounds written a year from now: the clock has since been put back.
        ahead = old_rounds(folder, 20, 24 * 366, first_score=100000)
        g.ready()
        g.mousemove(512, 200)
        wait_line(g, "Round over at score ", 90)
        first = wait_line(g, "Replay saved: ", 10).split(": ", 1)[1]
        time.sleep(1.0)
        g.hold_until_logged("Return", "kept under the name")
        g.hold_until_logged("Return", "New round after a score of ")
        drive(g, 8.0)
        assert g.quit_with_escape(10) == 0, g.stderr()
        second = [l for l in g.log_lines() if l.startswith("Replay saved: ")][-1].split(": ", 1)[1]
        assert second != first
        # Both new rounds stay; the two oldest written of the rounds ahead made room.
        assert replays_in(folder) == sorted(ahead[2:] + [os.path.basename(first), os.path.basename(second)]), \
            replays_in(folder)
        for path in (first, second):
            code, out, err = verify(g.workdir, path)
            assert code == 0, (code, out, err)


def test_starts_and_quits_do_not_push_out_a_real_round():
    with Game(start=False) as first:
        folder = os.path.join(first.workdir, "Replays")
        # Twenty rounds of the past, the oldest written a real one, the best another.
        past = old_rounds(folder, 20, -48)
        best = old_rounds(folder, 1, -100, first_score=5000)
        os.remove(os.path.join(folder, past[1]))
        kept = replays_in(folder)
        assert len(kept) == 20
        # Started and quit at once, then started and left untouched for six seconds.
        for wait, reason in ((0.0, "after "), (6.0, "without a key")):
            g = Game(beside=first, seed=ROUND_SEED)
            try:
                g.ready()
                time.sleep(wait)
                assert g.quit_with_escape(10) == 0, g.stderr()
                not_kept = [l for l in g.log_lines() if l.startswith("Replay not kept: ")]
                assert not_kept and reason in not_kept[-1], g.log_lines()[-10:]
            finally:
                g.close()
            assert replays_in(folder) == kept, replays_in(folder)
        assert best[0] in kept and past[0] in kept


def test_a_leftover_partial_is_removed_once_its_writer_is_gone():
    # No process ever has the number pid_max; this one's own runs while the game starts.
    with open("/proc/sys/kernel/pid_max") as f:
        gone = int(f.read())
    alive = os.getpid()
    with Game(start=False) as g:
        folder = os.path.join(g.workdir, "Replays")
        os.makedirs(folder)
        leftovers = [
            "Replays/0003_2026-01-02_10-00-00_55.partial-%d.replay" % gone,
            "Scores.partial-%d.txt" % gone,
            "Settings.partial-%d.ini" % gone,
            "Screen2_1_2026 - 10_00_00.partial-%d.png" % gone,
        ]
        stay = [
            "Replays/0004_2026-01-02_10-00-00_56.partial-%d.replay" % alive,
            "Scores.partial-%d.txt" % alive,
            "Replays/notes.partial-x.txt",
            "Replays/notes.partial-%d.txt.bak" % gone,
        ]
        for name in leftovers + stay:
            with open(os.path.join(g.workdir, name), "wb") as f:
                f.write(b"\0" * 100000)
        os.makedirs(os.path.join(folder, "mine.partial-%d" % gone))
        g.start()
        g.ready()
        present = [n for n in leftovers + stay if os.path.exists(os.path.join(g.workdir, n))]
        assert present == stay, present
        assert os.path.isdir(os.path.join(folder, "mine.partial-%d" % gone))
        assert g.quit_with_escape(10) == 0, g.stderr()
        removed = [l for l in g.log_lines() if l.startswith("Removed a leftover ")]
        assert len(removed) == len(leftovers), removed


def test_a_round_ended_by_a_signal_writes_its_replay():
    for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        with Game(seed=ROUND_SEED) as g:
            path = play_and_end(g, lambda g: g.proc.send_signal(sig))
            assert g.proc.returncode == 128 + sig, (sig, g.proc.returncode)
            assert any(l.startswith("Signal %d: the game ends" % sig) for l in g.log_lines()), g.log_lines()[-5:]
            code, out, err = verify(g.workdir, path)
            assert code == 0, (sig, code, out, err)


def test_a_round_ended_by_the_x_server_going_away_writes_its_replay():
    with Game(seed=ROUND_SEED) as g:
        path = play_and_end(g, lambda g: g.xvfb.proc.kill())
        assert g.proc.returncode == 1, g.proc.returncode
        assert any(l.startswith("The X server went away") for l in g.log_lines()), g.log_lines()[-5:]
        code, out, err = verify(g.workdir, path)
        assert code == 0, (code, out, err)


def test_a_hard_round_at_half_speed_is_logged_recorded_and_verified():
    with Game(settings={"Game": {"Difficulty": "hard", "GameSpeed": "50"}}, seed=ROUND_SEED) as g:
        path = play_and_end(g, lambda g: g.quit_with_escape(10), seconds=6.0)
        assert "Round difficulty hard, game speed 50 %" in g.log_lines(), g.log_lines()[:20]
        code, out, err = verify(g.workdir, path)
        assert code == 0, (code, out, err)
        # The header holds them after the payload size: level 2 (hard), 50 %.
        full = os.path.join(g.workdir, path)
        with open(full, "rb") as f:
            data = f.read()
        assert data[:8] == b"VORNRPL2", data[:8]
        at = 9 + data[8] + 16
        assert (data[at], data[at + 1]) == (2, 50), (data[at], data[at + 1])
        # The same ticks played as a normal round part from the recorded one.
        normal = os.path.join(g.workdir, "as_normal.replay")
        with open(normal, "wb") as f:
            f.write(data[:at] + bytes([0]) + data[at + 1:])
        code, out, err = verify(g.workdir, normal)
        assert code == 1 and "diverges at tick" in out, (code, out, err)


if __name__ == "__main__":
    run_tests([test_a_round_is_recorded_verified_and_watched, test_replay_option_plays_a_file_and_exits,
               test_a_replay_needs_the_data_and_says_what_is_missing,
               test_rounds_written_after_the_clock_was_put_back_stay,
               test_starts_and_quits_do_not_push_out_a_real_round,
               test_a_leftover_partial_is_removed_once_its_writer_is_gone,
               test_a_round_ended_by_a_signal_writes_its_replay,
               test_a_round_ended_by_the_x_server_going_away_writes_its_replay,
               test_a_hard_round_at_half_speed_is_logged_recorded_and_verified])
