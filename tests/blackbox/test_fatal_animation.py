"""An animation folder without its description ends the game with a fatal report."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from harness import Game, run_tests  # noqa: E402

MESSAGE = "Data/Graphics/Smoke/animations.txt doesn't exist."


def test_missing_smoke_description_is_fatal():
    with Game(copy_data=True, start=False) as g:
        os.remove(os.path.join(g.workdir, "Data", "Graphics", "Smoke", "animations.txt"))
        g.start()
        g.wait_log("Timer started")
        g.focus()
        # The machine gun's first shot puffs smoke, which builds the Smoke set.
        g.mousemove(512, 300)
        g.mousedown(1)
        time.sleep(0.3)
        g.mouseup(1)
        g.close_message_box("Fatal Error", timeout=30)
        status = g.wait_exit(15)
        assert status is not None, "the game kept running after the fatal report"
        assert status != 0, status
        lines = g.log_lines()
        assert lines and lines[-1] == "Error: " + MESSAGE, lines[-5:]
        # Nothing of the shutdown ran after the report.
        assert g.stdout().rstrip().splitlines()[-1].endswith("Error: " + MESSAGE)


def test_description_present_keeps_the_game_running():
    with Game() as g:
        g.wait_log("Timer started")
        g.focus()
        g.mousemove(512, 300)
        g.mousedown(1)
        time.sleep(0.5)
        g.mouseup(1)
        time.sleep(0.5)
        assert g.running(), g.log_lines()[-5:]
        lines = g.log_lines()
        assert any(l.startswith("Loaded Data/Graphics/Smoke/") for l in lines), lines
        assert not any(l.startswith("Error: ") for l in lines)
        assert g.quit_with_escape(10) == 0


if __name__ == "__main__":
    run_tests([test_missing_smoke_description_is_fatal,
               test_description_present_keeps_the_game_running])
