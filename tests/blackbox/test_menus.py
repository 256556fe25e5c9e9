"""The pause menu on the real binary: Options writes one line of Settings.ini and keeps the
player's own, Escape goes back, the Controls screen binds a key, and a top-ten round asks
for a name that Scores.txt keeps."""
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from harness import (NULL_SOUND, ROUND_SEED, Game, merged_settings, run_tests,  # noqa: E402
                     settings_text)
from test_controls import fires_with, open_controls, rockets, start, wait_for_key_of  # noqa: E402

COMMENT = "# turned down for the evening"


def settings_file(g):
    with open(os.path.join(g.workdir, "Settings.ini")) as f:
        return f.read()


def pause(g):
    g.hold_until_logged("p", "Paused at score")


def test_options_change_one_line_and_escape_goes_back():
    text = settings_text(merged_settings({"Audio": {"MusicVolume": "1"},
                                          "Display": {"ReduceFlashing": "1"}}))
    text = text.replace("[Audio]\n", "[Audio]\n" + COMMENT + "\n")
    with Game(settings=text) as g:
        start(g)
        pause(g)
        time.sleep(0.3)
        g.keep_shot("menu_pause.png")
        g.key("Down", hold=0.3)  # held across a tick or two of a loaded machine
        g.hold_until_logged("Return", "Menu: Options")
        for _ in range(3):
            g.key("Left", hold=0.3)
            time.sleep(0.3)
        g.wait_log("Settings.ini: Audio/MusicVolume = 0.7")
        time.sleep(0.3)
        g.keep_shot("menu_options.png")
        saved = settings_file(g)
        assert re.search(r"^MusicVolume = 0\.7$", saved, re.M), saved
        assert COMMENT in saved, saved
        # Only that line changed: the rest is as the player wrote it.
        assert saved == text.replace("MusicVolume = 1", "MusicVolume = 0.7"), saved
        # Reduce flashing, read as on at the start, is turned off: the row below Motion blur.
        for _ in range(5):
            g.key("Down", hold=0.3)
            time.sleep(0.2)
        line = g.hold_until_logged("Return", "Settings.ini: Display/")
        assert line == "Settings.ini: Display/ReduceFlashing = 0", line
        g.hold_until_logged("Escape", "Menu: Paused")
        assert g.running(), "Escape on the Options screen quit the game"
        assert g.quit_with_escape(10) == 0, g.stderr()


# At 1024 x 768 the rows of the first screen are 54 pixels high from y = 192, those of
# the Options and Controls screens 37.8.
def main_row(n):
    return 192 + 54 * n + 27


def wide_row(n):
    return int(192 + 37.8 * n + 19)


# The Options screen's rows in order, as the English screen names them.
OPTIONS_ROWS = ["Music volume", "Effects volume", "Full screen", "V-sync", "Motion blur",
                "Reduce flashing", "Language",
                "Text size", "Difficulty", "Game speed", "Firing", "Pad dead zone", "Pad aim reach",
                "Back"]
# As many as the 1024 x 768 window shows at once; the list scrolls for the others.
OPTIONS_ROWS_SHOWN = 12


def click_until_logged(g, x, y, text, tries=4):
    """Clicks a row until the log shows one more line holding text (a loaded machine
    can miss a short click between two ticks)."""
    before = sum(text in line for line in g.log_lines())
    for _ in range(tries):
        g.mousemove(x, y)
        time.sleep(0.3)  # the pointer's move is seen first: it selects the row
        g.mousedown(1)
        time.sleep(0.3)
        g.mouseup(1)
        end = time.time() + 3
        while time.time() < end:
            if sum(text in line for line in g.log_lines()) > before:
                return
            time.sleep(0.05)
    raise AssertionError("clicking at %d, %d never brought %r; log:\n%s"
                         % (x, y, text, "\n".join(g.log_lines()[-20:])))


def test_mouse_and_a_settings_file_that_cannot_be_written():
    with Game() as g:
        path = os.path.join(g.workdir, "Settings.ini")
        before = settings_file(g)
        os.chmod(path, 0o444)
        start(g)
        pause(g)
        click_until_logged(g, 512, main_row(1), "Menu: Options")
        g.mousemove(900, 700)  # out of the rows: the keys choose again
        time.sleep(0.3)
        g.key("Left", hold=0.3)
        line = g.wait_log("Settings.ini could not be saved")
        assert line == ("Warning: Settings.ini could not be saved; Audio/MusicVolume is 0.9 "
                        "for this run only."), line
        time.sleep(0.3)
        g.keep_shot("menu_settings_not_saved.png")
        assert settings_file(g) == before
        assert not [n for n in os.listdir(g.workdir) if ".partial-" in n], os.listdir(g.workdir)
        # The list is longer than the window: Up from the first row goes round to Back at
        # the foot of the rows shown, where the mouse takes it.
        g.key("Up", hold=0.3)
        time.sleep(0.3)
        click_until_logged(g, 512, wide_row(OPTIONS_ROWS_SHOWN - 1), "Menu: Paused")
        assert g.quit_with_escape(10) == 0, g.stderr()


def test_space_bound_through_the_controls_screen_fires():
    with Game(seed=ROUND_SEED, env=NULL_SOUND) as g:
        start(g)
        open_controls(g)
        wait_for_key_of(g, "FireWeapon")
        g.hold_until_logged("space", "Settings.ini: Controls/")
        g.wait_log("Settings.ini: Controls/FireWeapon = SPACE")
        time.sleep(0.3)
        g.keep_shot("menu_controls.png")
        assert "FireWeapon = SPACE" in settings_file(g), settings_file(g)
        g.hold_until_logged("Escape", "Menu: Paused")
        g.hold_until_logged("p", "Resumed at score")
        assert not rockets(g)
        assert fires_with(g, lambda: g.keydown("space"), lambda: g.keyup("space")), \
            "Space bound on the Controls screen fired nothing; log:\n" + "\n".join(g.log_lines())
        assert g.quit_with_escape(10) == 0, g.stderr()


def wait_round_over(g, timeout=90):
    return int(g.wait_log("Round over at score ", timeout).split()[-1])


def test_a_top_ten_round_asks_for_a_name():
    with Game(start=False, env={"USER": "tester"}, seed=ROUND_SEED) as g:
        with open(os.path.join(g.workdir, "Scores.txt"), "w") as f:
            f.write("5\n")  # the old one-number file: one round without a name
        g.start()
        start(g)
        score = wait_round_over(g)
        g.wait_log('kept under the name "tester"')  # kept at once, under the default
        time.sleep(2.7)  # the panel grows in
        g.keep_shot("menu_name_entry.png")
        for _ in range(6):
            g.key("BackSpace", hold=0.05)
            time.sleep(0.1)
        for ch in ("A", "c", "e", "v"):  # V types, it does not start the replay
            g.key(ch, hold=0.05)
            time.sleep(0.1)
        g.hold_until_logged("Return", 'kept under the name "Acev"')
        assert not any("Watching" in l for l in g.log_lines()), g.log_lines()[-10:]
        time.sleep(0.3)
        g.keep_shot("menu_game_over_table.png")
        with open(os.path.join(g.workdir, "Scores.txt")) as f:
            lines = f.read().splitlines()
        fields = [l.split("\t") for l in lines]
        assert [f[0] for f in fields] == sorted([f[0] for f in fields], key=int, reverse=True)
        mine = [f for f in fields if f[1] == "Acev"]
        assert mine and int(mine[0][0]) == score, lines
        assert ["5", "", "", "0", "0"] in fields, lines  # the old best is still there
        pause(g)
        click_until_logged(g, 512, main_row(3), "Menu: High scores")
        time.sleep(0.3)
        g.keep_shot("menu_high_scores.png")
        g.hold_until_logged("Escape", "Menu: Paused")
        assert g.quit_with_escape(10) == 0, g.stderr()


def test_a_name_with_letters_bound_to_quit_and_more():
    # Q quits, S saves the picture, C switches to full screen: typing "Jacques" does none.
    settings = {"Controls": {"Quit": "ESCAPE, Q", "Reverse": "DOWN", "SavePicture": "F12, S",
                             "FullScreen": "F11, C"}}
    with Game(settings=settings, start=False, env={"USER": "tester"}) as g:
        with open(os.path.join(g.workdir, "Scores.txt"), "w") as f:
            f.write("5\n")
        g.start()
        start(g)
        wait_round_over(g)
        g.wait_log('kept under the name "tester"')
        time.sleep(2.7)  # the panel grows in
        for _ in range(6):
            g.key("BackSpace", hold=0.05)
            time.sleep(0.1)
        for ch in "Jacques":
            g.key(ch, hold=0.05)
            time.sleep(0.1)
        time.sleep(0.5)
        assert g.running(), "typing the name quit the game; log:\n" + "\n".join(g.log_lines()[-10:])
        g.keep_shot("name_entry_jacques.png")
        g.hold_until_logged("Return", 'kept under the name "Jacques"')
        assert g.saved_screenshots() == [], g.saved_screenshots()
        assert not any("full screen" in l for l in g.log_lines()), g.log_lines()[-10:]
        with open(os.path.join(g.workdir, "Scores.txt")) as f:
            assert "\tJacques\t" in f.read()
        # The name given, Q quits again.
        g.keydown("q")
        status = g.wait_exit(10)
        g.xdotool("keyup", "q", check=False)
        assert status == 0, g.stderr()


if __name__ == "__main__":
    run_tests([test_options_change_one_line_and_escape_goes_back,
               test_mouse_and_a_settings_file_that_cannot_be_written,
               test_space_bound_through_the_controls_screen_fires,
               test_a_top_ten_round_asks_for_a_name,
               test_a_name_with_letters_bound_to_quit_and_more])
