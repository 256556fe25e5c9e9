"""The name a top-ten round asks for, typed on the real binary: the tank destroyed
with W (and S) still held types no w, and a name typed at a key a millisecond, Backspace
and a quick Enter among the letters, is saved exactly as typed. The letter grid
under the name types with the mouse alone, and with the pad alone."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from fake_pad import XBOX_STYLE, PadFolder, pad_game  # noqa: E402
from harness import ROUND_SEED, Game, run_tests  # noqa: E402
from test_rounds import scores_rows, wait_round_over  # noqa: E402


def test_the_name_saved_is_the_name_typed():
    # The login name is offered first; six Backspaces erase it.
    with Game(seed=ROUND_SEED, env={"USER": "tanker"}) as g:
        g.ready()
        g.mousemove(512, 200)
        # W and S together: the tank creeps, so the jeeps destroy it as surely as one
        # standing still (driving off, on a busy machine it outran them for a minute).
        g.keydown("w")
        g.keydown("s")
        try:
            wait_round_over(g, 1)
            # Held on through the explosion and into the name entry, where the
            # server's key repeat goes on sending w and s.
            time.sleep(2.0)
        finally:
            g.keyup("s")
            g.keyup("w")
        time.sleep(0.3)
        keys = ["BackSpace"] * 6 + list("root") + ["x", "BackSpace"] + list("abcdefghijkl")
        # One call: a key a millisecond, each let go before the next, Enter last.
        g.xdotool("key", "--delay", "1", *(keys + ["Return"]))
        confirmed = False
        end = time.time() + 10
        while not confirmed and time.time() < end:
            confirmed = sum("kept under the name" in l for l in g.log_lines()) > 1
            time.sleep(0.1)
        # Escape keeps the name shown, so that a lost Enter still shows what was typed.
        assert g.quit_with_escape(10) == 0, g.stderr()
        names = [n for _, n in scores_rows(os.path.join(g.workdir, "Scores.txt"))]
        assert names == ["rootabcdefghijkl"], names
        assert confirmed, "Enter was not taken"


# The grid at 1024 x 768 (the harness' window), as screens/letter_grid.cpp lays it
# out there: its cells as wide as they may be (1.3 rows), centred, two rows of 27
# from 670; the page and case column 2.2 cells wide, space and erase 1.4, done 1.6.
GRID_ROW = 27
GRID_UNIT = GRID_ROW * 1.3
GRID_UNITS = [2.2] + [1] * 13 + [1.4, 1.6]
GRID_LEFT = 512 - GRID_UNIT * sum(GRID_UNITS) / 2
GRID_TOP = 670
PAGE_KEY, CASE_KEY, ERASE, DONE = (0, 0), (0, 1), (14, 1), (15, 0)


def grid_cell_centre(column, row):
    x = GRID_LEFT + GRID_UNIT * (sum(GRID_UNITS[:column]) + GRID_UNITS[column] / 2)
    return int(round(x)), int(round(GRID_TOP + GRID_ROW * (row + 0.5)))


def letter(index, row):
    """The index-th letter of a row of a page."""
    return index + 1, row


def names_saved(g):
    return [n for _, n in scores_rows(os.path.join(g.workdir, "Scores.txt"))]


def wait_confirmed(g, name, timeout=15):
    """Until the log shows the round kept under the name, as it does at every change."""
    line = 'kept under the name "%s"' % name
    end = time.time() + timeout
    while time.time() < end:
        if any(line in l for l in g.log_lines()):
            return
        time.sleep(0.1)
    raise AssertionError("never kept as %r; log:\n%s" % (name, "\n".join(g.log_lines()[-20:])))


def test_a_name_clicked_on_the_grid():
    with Game(seed=ROUND_SEED, env={"USER": "tanker"}) as g:
        g.ready()
        g.mousemove(512, 200)
        wait_round_over(g, 1)
        time.sleep(1.0)
        # "tanker" erased, then Z, the small o, é from the accents' page, done.
        clicks = [ERASE] * 6 + [letter(12, 1), CASE_KEY, letter(1, 1), PAGE_KEY, letter(8, 0), DONE]
        for cell in clicks:
            g.mousemove(*grid_cell_centre(*cell))
            time.sleep(0.25)  # a click waits until the mouse has rested
            g.mousedown(1)
            time.sleep(0.15)
            g.mouseup(1)
            time.sleep(0.15)
        wait_confirmed(g, "Zoé")
        g.keep_shot("name_clicked_on_the_grid.png")
        assert g.quit_with_escape(10) == 0, g.stderr()
        assert names_saved(g) == ["Zoé"], names_saved(g)


def test_a_name_typed_with_the_pad_alone():
    with PadFolder() as pads:
        pad = pads.plug(XBOX_STYLE)
        with pad_game(pads, seed=ROUND_SEED, env={"USER": "tanker"}) as g:
            g.wait_log("Timer started")
            g.wait_window()
            g.focus()  # the window's focus only: a window without it pauses
            g.wait_log("Gamepad connected: " + pad.name)
            wait_round_over(g, 1)
            time.sleep(1.0)

            pad.taps("b", 8)  # "tanker" erased, and B on nothing erases nothing
            pad.pushes("right", 1)  # from done round the edge onto the page key
            pad.taps("a")  # the accents' page
            pad.pushes("right", 9)
            pad.taps("a")  # É
            pad.pushes("left", 9)
            pad.taps("a", 3)  # round to the first page
            pad.pushes("right", 1)
            pad.taps("a")  # A
            g.keep_shot("name_typed_with_the_pad.png")
            pad.taps("start")
            wait_confirmed(g, "ÉA")
            assert names_saved(g) == ["ÉA"], names_saved(g)
            assert not any("Paused at score" in l for l in g.log_lines()), "Start paused"


if __name__ == "__main__":
    run_tests([test_the_name_saved_is_the_name_typed, test_a_name_clicked_on_the_grid,
               test_a_name_typed_with_the_pad_alone])
