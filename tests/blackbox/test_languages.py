"""The player's language: the desktop's, or the one Settings.ini names; an unknown code
plays in English with a warning; and whatever the locale, numbers stay numbers."""
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from harness import (GAME_DIR, ROUND_SEED, SOURCE_DIR, Game, merged_settings,  # noqa: E402
                     run_tests, settings_text)

BINARY = os.path.join(GAME_DIR, "vornheld")
# Every variable gettext reads, so that only what a test sets decides.
NO_DESKTOP_LANGUAGE = {"LANGUAGE": None, "LC_ALL": None, "LC_MESSAGES": None, "LANG": None}


def translation(code, english):
    """The msgstr of a text in po/<code>.po."""
    with open(os.path.join(SOURCE_DIR, "po", code + ".po"), encoding="utf-8") as f:
        text = f.read()
    found = re.search(r'^msgid "%s"\nmsgstr "(.*)"$' % re.escape(english), text, re.M)
    assert found and found.group(1), (code, english)
    return found.group(1)


def pause_and_read_rows(g):
    g.hold_until_logged("p", "Paused at score")
    return g.wait_log("Menu rows shown: ", timeout=10)


def test_the_desktops_german_gives_the_german_pause_menu():
    env = dict(NO_DESKTOP_LANGUAGE, LANG="de_DE.UTF-8")
    with Game(env=env, seed=ROUND_SEED) as g:
        g.ready()
        assert g.wait_log("Language: ") == "Language: de", g.log_lines()
        rows = pause_and_read_rows(g)
        for english in ("Resume", "Options"):
            assert translation("de", english) in rows, (english, rows)
        time.sleep(0.3)
        g.keep_shot("language_de_pause.png")
        assert g.quit_with_escape(10) == 0, g.stderr()


def test_a_language_in_settings_wins_over_the_desktop_and_draws_cyrillic():
    settings = settings_text(merged_settings({"Display": {"Language": "ru"}}))
    env = dict(NO_DESKTOP_LANGUAGE, LANG="de_DE.UTF-8")
    with Game(settings=settings, env=env, seed=ROUND_SEED) as g:
        g.ready()
        assert g.wait_log("Language: ") == "Language: ru", g.log_lines()
        rows = pause_and_read_rows(g)
        assert translation("ru", "Resume") in rows, rows
        time.sleep(0.3)
        g.keep_shot("language_ru_pause.png")
        # The fallback face loaded: Cyrillic is drawn with letters, not boxes.
        assert not [l for l in g.log_lines() if "fallback font" in l], g.log_lines()
        assert g.quit_with_escape(10) == 0, g.stderr()


def test_an_unknown_code_plays_in_english_with_a_warning():
    settings = settings_text(merged_settings({"Display": {"Language": "xx"}}))
    with Game(settings=settings, env=dict(NO_DESKTOP_LANGUAGE, LANG="fr_FR.UTF-8")) as g:
        g.ready()
        assert g.wait_log("Language: ") == "Language: en", g.log_lines()
        warned = [l for l in g.log_lines() if "Display/Language" in l]
        assert warned and '"xx"' in warned[0] and "English" in warned[0], g.log_lines()
        g.hold_until_logged("p", "Paused at score")
        time.sleep(0.5)
        assert not [l for l in g.log_lines() if l.startswith("Menu rows shown")], g.log_lines()
        assert g.quit_with_escape(10) == 0, g.stderr()


def run(args, locale, cwd):
    env = dict(os.environ, **{k: v for k, v in NO_DESKTOP_LANGUAGE.items() if v})
    for k in NO_DESKTOP_LANGUAGE:
        env.pop(k, None)
    env["LC_ALL"] = locale
    return subprocess.run([BINARY] + args, cwd=cwd, env=env, capture_output=True, text=True,
                          timeout=120)


def test_numbers_are_the_same_bytes_under_a_comma_locale():
    probe = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.lower()
    assert "de_de.utf8" in probe, "the test needs de_DE.UTF-8 (scripts/install-deps.sh --test)"
    # --check-data and --verify-replay print what they read and work out.
    replays = sorted(os.path.join(SOURCE_DIR, "tests", "replays", n)
                     for n in os.listdir(os.path.join(SOURCE_DIR, "tests", "replays"))
                     if n.endswith(".replay"))
    assert replays
    for args in [["--check-data"]] + [["--verify-replay", r] for r in replays]:
        plain = run(args, "C", GAME_DIR)
        comma = run(args, "de_DE.UTF-8", GAME_DIR)
        assert (plain.returncode, plain.stdout) == (comma.returncode, comma.stdout), (args, plain, comma)
    # The Options screen writes a volume, as it does under C.
    settings = settings_text(merged_settings({"Audio": {"MusicVolume": "1"}}))
    with Game(settings=settings, env=dict(NO_DESKTOP_LANGUAGE, LC_ALL="de_DE.UTF-8"),
              seed=ROUND_SEED) as g:
        g.ready()
        g.hold_until_logged("p", "Paused at score")
        g.key("Down", hold=0.3)
        g.hold_until_logged("Return", "Menu: Options")
        g.hold_until_logged("Left", "Settings.ini: Audio/MusicVolume = ")
        with open(os.path.join(g.workdir, "Settings.ini")) as f:
            saved = f.read()
        assert re.search(r"^MusicVolume = 0\.9$", saved, re.M), saved
        assert saved == settings.replace("MusicVolume = 1", "MusicVolume = 0.9"), saved
        assert g.quit_with_escape(10) == 0, g.stderr()


if __name__ == "__main__":
    run_tests([test_the_desktops_german_gives_the_german_pause_menu,
               test_a_language_in_settings_wins_over_the_desktop_and_draws_cyrillic,
               test_an_unknown_code_plays_in_english_with_a_warning,
               test_numbers_are_the_same_bytes_under_a_comma_locale])
