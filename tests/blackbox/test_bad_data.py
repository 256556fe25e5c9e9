"""Unreadable data files on the real binary: the game keeps running, says once in the
log which file failed (not once per frame), and Escape still ends it with status 0."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from harness import Game, run_tests  # noqa: E402


def zero_bytes(path):
    open(path, "wb").close()


def truncated(path):
    with open(path, "rb") as f:
        head = f.read(100)  # the signature and the header, no picture data
    with open(path, "wb") as f:
        f.write(head)


def text(path):
    with open(path, "w") as f:
        f.write("This is not a picture.\n" * 20)


def removed(path):
    os.remove(path)


# (what is done, to which file, the one log line expected)
CASES = [
    ("zero-byte picture drawn every frame", zero_bytes, "Graphics/Background.png",
     "Loading Data/Graphics/Background.png failed."),
    ("truncated PNG drawn every frame", truncated, "Graphics/Controls.png",
     "Loading Data/Graphics/Controls.png failed."),
    ("text file as a HUD picture", text, "Graphics/Weapon.png",
     "Loading Data/Graphics/Weapon.png failed."),
    ("missing font", removed, "Fonts/GameFont.ttf",
     "Data/Fonts/GameFont.ttf couldn't be loaded because it doesn't exist."),
    ("text file as the font", text, "Fonts/GameFont.ttf",
     "Loading Data/Fonts/GameFont.ttf failed."),
]


def test_each_bad_file_is_logged_once_and_the_game_still_quits_cleanly():
    for what, spoil, relative, line in CASES:
        with Game(copy_data=True, start=False) as g:
            spoil(os.path.join(g.workdir, "Data", relative))
            g.start()
            g.ready()
            g.wait_log(line)
            time.sleep(2.0)  # over a hundred frames, each drawing the file
            assert g.running(), (what, g.stderr())
            lines = g.log_lines()
            assert lines.count(line) == 1, (what, lines.count(line), lines[-5:])
            name = "Data/" + relative
            assert not any(("Loaded %s" % name) in l for l in lines), (what, lines)
            g.key("Escape")
            status = g.wait_exit(10)
            assert status == 0, (what, status, g.stderr())


def bright_in(path, box):
    """Pixels near white inside box (x0, y0, x1, y1) of a screenshot."""
    from PIL import Image
    img = Image.open(path).convert("RGB").crop(box)
    return sum(1 for p in img.getdata() if min(p) > 230)


# The score line's corner of the 1024 x 768 window: white letters on the dark field.
SCORE_BOX = (0, 0, 200, 45)


def test_without_the_game_font_the_texts_show_in_a_stand_in_face():
    for what, spoil in (("missing", removed), ("not a font", text), ("zero bytes", zero_bytes)):
        with Game(copy_data=True, start=False) as g:
            spoil(os.path.join(g.workdir, "Data", "Fonts", "GameFont.ttf"))
            g.start()
            g.ready()
            warning = g.wait_log("Warning: Data/Fonts/GameFont.ttf")
            # The score line drawn in the stand-in face.
            g.keep_shot_until("stand_in_font_%s.png" % what.replace(" ", "_"),
                              lambda shot: bright_in(shot, SCORE_BOX) > 100)
            lines = g.log_lines()
            assert lines.count(warning) == 1, (what, lines)
            assert g.quit_with_escape(10) == 0, (what, g.stderr())


if __name__ == "__main__":
    run_tests([test_each_bad_file_is_logged_once_and_the_game_still_quits_cleanly,
               test_without_the_game_font_the_texts_show_in_a_stand_in_face])
