"""Rounds on the real binary: Enter does nothing before Game Over and starts a new
round after it, without loading any file again; Scores.txt keeps the best round; a
corrupt Scores.txt is kept aside and the game starts; one spoiled while the game runs
is kept aside at Game Over without a message box; two copies of the game in one
folder keep each other's rounds."""
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from harness import ROUND_SEED, Game, run_tests  # noqa: E402


def start(g):
    g.ready()
    g.mousemove(512, 200)


def wait_round_over(g, count, timeout=60):
    """The tank stands still until the jeeps destroy it; returns the round's score."""
    end = time.time() + timeout
    while time.time() < end:
        over = [l for l in g.log_lines() if l.startswith("Round over at score ")]
        if len(over) >= count:
            return int(re.search(r"(\d+)$", over[count - 1]).group(1))
        time.sleep(0.3)
    raise AssertionError("the tank survived %d s" % timeout)


def tank_area(path):
    from PIL import Image
    return Image.open(path).convert("RGB").crop((330, 330, 470, 470)).tobytes()


def scores_file(g):
    """The best score in Scores.txt: the first field of its first line."""
    with open(os.path.join(g.workdir, "Scores.txt")) as f:
        return f.read().split("\n")[0].split("\t")[0]


def test_play_again_and_the_best_of_two_rounds():
    with Game(seed=ROUND_SEED) as g:
        start(g)
        g.key("Return")  # before Game Over: nothing
        first = wait_round_over(g, 1)
        assert not any(l.startswith("New round") for l in g.log_lines()), g.log_lines()
        assert scores_file(g) == str(first)
        time.sleep(2.7)  # the panel grows in
        g.keep_shot("rounds_game_over.png")
        # A round in the top ten asks for a name: Enter keeps the one offered.
        g.hold_until_logged("Return", "kept under the name")

        # Paused after Game Over, F12 still saves the panel.
        g.key("p")
        g.key("F12", hold=0.4)
        time.sleep(0.3)
        assert len(g.saved_screenshots()) == 1, g.saved_screenshots()
        g.key("p")

        g.key("Return")
        # Missiles still in flight may add to the score after the panel showed it.
        restarted = g.wait_log("New round after a score of ")
        assert int(restarted.split()[-1]) >= first, (restarted, first)
        time.sleep(0.3)
        standing = g.screenshot()
        # The new tank drives off its starting place at the centre.
        g.keydown("w")
        time.sleep(1.0)
        g.keyup("w")
        driven = g.screenshot()
        assert tank_area(standing) != tank_area(driven), "the tank did not move"
        # The pause logs the score: the new round counts from 0 again. Wait for the new
        # line: the last one may still be the pause of the first round.
        paused = g.hold_until_logged("p", "Paused at score ")
        assert int(paused.split()[-1]) < 1000, paused
        g.hold_until_logged("p", "Resumed at score ")
        lines = g.log_lines()
        new_round = [i for i, l in enumerate(lines) if l.startswith("New round")][0]
        # Nothing the first round loaded is loaded again (a sound first heard now may be).
        loaded = lambda part: {l.split()[1] for l in part if l.startswith("Load")}
        again = loaded(lines[:new_round]) & loaded(lines[new_round + 1:])
        assert not again, again
        assert loaded(lines[:new_round]), "no load lines at all: the log changed"

        second = wait_round_over(g, 2)
        time.sleep(1.0)
        assert scores_file(g) == str(max(first, second)), (first, second, scores_file(g))
        assert sum(1 for l in g.log_lines() if l.startswith("New best score")) == \
            (2 if second > first else 1)
        assert g.quit_with_escape(10) == 0, g.stderr()


def test_corrupt_scores_file_is_kept_aside():
    with Game(start=False) as g:
        with open(os.path.join(g.workdir, "Scores.txt"), "w") as f:
            f.write("twelve\n")
        g.start()
        start(g)
        g.wait_log("Scores.txt")
        assert os.path.exists(os.path.join(g.workdir, "Scores.txt.corrupt"))
        time.sleep(1.0)
        assert g.running(), g.stderr()
        assert g.quit_with_escape(10) == 0, g.stderr()


def visible_windows(g):
    """The names of the windows on the screen, one a window."""
    ids = g.xdotool("search", "--onlyvisible", "--name", ".", check=False).split()
    return sorted(g.xdotool("getwindowname", w, check=False).strip() for w in ids)


def notice_pixels(path, box):
    """The notice's light red (255, 102, 102) within box, its letters' insides only:
    the fires and jeeps of the field come near it at their edges at most."""
    from PIL import Image
    img = Image.open(path).convert("RGB").crop(box)
    return sum(1 for r, g, b in img.getdata() if r >= 250 and 95 <= g <= 110 and 95 <= b <= 110)


def test_scores_spoiled_while_playing_bring_no_message_box():
    # The narrowest window the game takes: the notice must fit it too.
    with Game(seed=ROUND_SEED, settings={"Display": {"Width": "640", "Height": "480"}}) as g:
        g.ready()
        g.mousemove(320, 120)
        windows = visible_windows(g)
        assert windows == ["Vornheld"], windows
        scores = os.path.join(g.workdir, "Scores.txt")
        with open(scores, "w") as f:
            f.write("spoiled\n")
        wait_round_over(g, 1)
        # A message box would be a window of its own, and would hold the log line back.
        end = time.time() + 15
        line = None
        while line is None and time.time() < end:
            windows = visible_windows(g)
            assert windows == ["Vornheld"], windows
            line = next((l for l in g.log_lines() if "holds no score, kept as" in l), None)
            time.sleep(0.2)
        assert line, g.log_lines()
        assert line.endswith("Scores.txt.corrupt; this run's rounds written back."), line
        assert "no best score so far" not in line, line
        # Under the panel's score (290 of 768), for eight seconds: a second for the
        # frame to show it leaves room to spare.
        time.sleep(1.0)
        box = (0, 176, 640, 200)
        shot = g.keep_shot("scores_spoiled_notice.png")
        assert notice_pixels(shot, box) > 200, notice_pixels(shot, box)
        windows = visible_windows(g)
        assert windows == ["Vornheld"], windows
        # The game goes on: the name offered is taken with Enter and written.
        g.hold_until_logged("Return", "kept under the name")
        with open(os.path.join(g.workdir, "Scores.txt.corrupt")) as f:
            assert f.read() == "spoiled\n"
        assert len(scores_rows(scores)) == 1, scores_rows(scores)
        assert not any("without its lock" in l for l in g.log_lines()), g.log_lines()
        # A few seconds on, the notice is gone.
        time.sleep(8.5)
        later = g.keep_shot("scores_spoiled_notice_gone.png")
        assert notice_pixels(later, box) < 20, notice_pixels(later, box)
        assert g.quit_with_escape(10) == 0, g.stderr()


def scores_rows(path):
    """(score, name) for each line of Scores.txt, as the file stands."""
    with open(path) as f:
        return [(int(l.split("\t")[0]), l.split("\t")[1]) for l in f.read().splitlines() if l]


def test_two_copies_in_one_folder_keep_both_rounds():
    # Nine rounds from before, nameless and low: the rounds played now go above them,
    # whatever their scores, and push the lowest out.
    before = "".join("%d\t\t2026-01-01 10:00\t0\t1\n" % s for s in range(9, 0, -1))
    with Game(start=False) as a:
        path = os.path.join(a.workdir, "Scores.txt")
        with open(path, "w") as f:
            f.write(before)
        a.start()
        start(a)
        with Game(beside=a) as b:
            b.wait_window()
            b.focus()
            b.mousemove(512, 200)
            # Both tanks stand still until the jeeps destroy them; each copy writes the
            # table when its round ends, and again with the name it offers.
            end = time.time() + 200
            played = []
            while time.time() < end and len(played) < 2:
                assert a.running() and b.running(), (a.stderr(), b.stderr())
                played = [s for s, _ in scores_rows(path) if s > 9]
                time.sleep(0.5)
            assert len(played) == 2, "Scores.txt holds %s" % scores_rows(path)
            time.sleep(1.0)
            a.keep_shot("two_copies_first.png")
            b.keep_shot("two_copies_second.png")
            # Escape during the name entry quits and keeps the name shown: one more write each.
            assert b.quit_with_escape(10) == 0, b.stderr()
            assert a.quit_with_escape(10) == 0, a.stderr()
            ends = [int(re.search(r"^Round over at score (\d+)$", g.stdout(), re.M).group(1))
                    for g in (a, b)]
        rows = scores_rows(path)
        assert sorted(s for s, _ in rows if s > 9) == sorted(ends), (rows, ends)
        assert [s for s, _ in rows if s <= 9] == list(range(9, 1, -1)), rows
        assert len(rows) == 10, rows
        assert os.path.exists(path + ".lock")


if __name__ == "__main__":
    run_tests([test_play_again_and_the_best_of_two_rounds, test_corrupt_scores_file_is_kept_aside,
               test_scores_spoiled_while_playing_bring_no_message_box,
               test_two_copies_in_one_folder_keep_both_rounds])
