"""Things in the place of the game's files that are no regular file (a FIFO, a device,
a folder): the game never opens them as files. It starts, says so once, and plays:
Settings.ini gives the defaults, the log goes to standard output, a picture, a sound or
the font is missing, an animation description is missing (a fatal report). A start-up
that blocks on one fails on the harness' timeouts instead of hanging."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from harness import NULL_SOUND, ROUND_SEED, Game, run_tests  # noqa: E402


def in_place_of(make):
    def spoil(path):
        if os.path.lexists(path):
            os.remove(path)
        make(path)
    return spoil


fifo = in_place_of(os.mkfifo)
endless_device = in_place_of(lambda path: os.symlink("/dev/zero", path))  # reading it never ends
folder = in_place_of(os.mkdir)


SETTINGS_WARNING = "Warning: Settings.ini is not a regular file; the game runs on the default settings."
LOG_WARNING = "Warning: gamelog.txt is not a regular file; the log goes to standard output only."

# (what, how it is spoilt, the path under the working folder, the line the game says once,
#  whether that line is on standard output only, the window's title, environment)
START_CASES = [
    ("Settings.ini a FIFO", fifo, "Settings.ini", SETTINGS_WARNING, False, "Application", None),
    ("Settings.ini a link to /dev/zero", endless_device, "Settings.ini", SETTINGS_WARNING, False,
     "Application", None),
    ("Settings.ini a folder", folder, "Settings.ini", SETTINGS_WARNING, False, "Application", None),
    ("gamelog.txt a FIFO", fifo, "gamelog.txt", LOG_WARNING, True, "Vornheld", None),
    ("gamelog.txt a folder", folder, "gamelog.txt", LOG_WARNING, True, "Vornheld", None),
    ("the font a FIFO", fifo, "Data/Fonts/GameFont.ttf",
     "Data/Fonts/GameFont.ttf couldn't be loaded because it is not a regular file.", False,
     "Vornheld", None),
    ("the music a FIFO", fifo, "Data/Musics/Track1.ogg",
     "Data/Musics/Track1.ogg couldn't be loaded because it is not a regular file.", False,
     "Vornheld", NULL_SOUND),
    ("Scores.txt a FIFO", fifo, "Scores.txt",
     "Warning: Scores.txt is not a readable file, kept as Scores.txt.corrupt; no best score so far.",
     False, "Vornheld", None),
]


def test_a_file_that_is_no_regular_file_never_stops_the_start():
    for what, spoil, relative, line, on_stdout, title, env in START_CASES:
        settings = False if relative == "Settings.ini" else None
        with Game(settings=settings, copy_data=relative.startswith("Data/"), start=False,
                  title=title, env=env) as g:
            spoil(os.path.join(g.workdir, relative))
            g.start()
            # The font and the music load after the first tick.
            wait = g.wait_output if on_stdout else g.wait_log
            wait("Timer started", timeout=20)
            wait(line, timeout=20)
            g.wait_window()
            time.sleep(1.0)  # a second of frames, each drawing with the font
            assert g.running(), (what, g.stderr())
            lines = g.stdout().splitlines() if on_stdout else g.log_lines()
            assert lines.count(line) == 1, (what, lines)
            g.focus()
            assert g.quit_with_escape(10) == 0, (what, g.stderr())
            if on_stdout:
                # Still what it was: never replaced by a file of the game's.
                path = os.path.join(g.workdir, relative)
                assert not os.path.isfile(path), what
                out = g.stdout().splitlines()
                assert out[0] == LOG_WARNING and out[1] == "Log started", (what, out[:3])


def test_a_picture_that_is_a_fifo_is_missing_and_the_round_goes_on():
    with Game(copy_data=True, start=False, seed=ROUND_SEED) as g:
        fifo(os.path.join(g.workdir, "Data", "Graphics", "Box.png"))
        g.start()
        g.ready()
        g.mousemove(512, 200)
        # The first crate comes after five seconds of play; the tank stands still until
        # the jeeps destroy it.
        line = "Data/Graphics/Box.png couldn't be loaded because it is not a regular file."
        g.wait_log(line, timeout=60)
        g.wait_log("Round over at score ", timeout=90)
        assert g.log_lines().count(line) == 1, g.log_lines()
        assert g.quit_with_escape(10) == 0, g.stderr()


def test_an_animation_description_that_is_a_fifo_is_fatal_like_a_missing_one():
    message = "Data/Graphics/TankBase/animations.txt is not a regular file."
    with Game(copy_data=True, start=False) as g:
        fifo(os.path.join(g.workdir, "Data", "Graphics", "TankBase", "animations.txt"))
        g.start()
        g.close_message_box("Fatal Error", timeout=30)
        status = g.wait_exit(15)
        assert status is not None and status != 0, status
        lines = g.log_lines()
        assert lines and lines[-1] == "Error: " + message, lines[-5:]


if __name__ == "__main__":
    run_tests([test_a_file_that_is_no_regular_file_never_stops_the_start,
               test_a_picture_that_is_a_fifo_is_missing_and_the_round_goes_on,
               test_an_animation_description_that_is_a_fifo_is_fatal_like_a_missing_one])
