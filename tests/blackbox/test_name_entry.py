"""The name a top-ten round asks for, typed on the real binary: the tank destroyed
with W still held types no w, and a name typed at a key a millisecond, Backspace
and a quick Enter among the letters, is saved exactly as typed."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from harness import ROUND_SEED, Game, run_tests  # noqa: E402
from test_rounds import scores_rows, wait_round_over  # noqa: E402


def test_the_name_saved_is_the_name_typed():
    # The login name is offered first; six Backspaces erase it.
    with Game(seed=ROUND_SEED, env={"USER": "tanker"}) as g:
        g.ready()
        g.mousemove(512, 200)
        g.keydown("w")
        try:
            wait_round_over(g, 1)
            # Held on through the explosion and into the name entry, where the
            # server's key repeat goes on sending w.
            time.sleep(2.0)
        finally:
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


if __name__ == "__main__":
    run_tests([test_the_name_saved_is_the_name_typed])
