"""Broken or extreme Settings.ini files: the game starts, says what it changed, and quits."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from harness import Game, merged_settings, run_tests, settings_text  # noqa: E402
from test_audio import PulseServer  # noqa: E402


def ini(overrides=None):
    return settings_text(merged_settings(overrides)).encode()


def rss_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise AssertionError("no VmRSS for %d" % pid)


FALLBACK = ("Warning: Requested Display couldn't be created, defaulting to 640x480 in "
            "Windowed Mode.")
VSYNC_REFUSED = "Warning: V-sync was refused; the display is made with V-sync left to the driver."
MILLION_DIGITS = "1" + "0" * 1000000


def row(name, data, warnings, title="Vornheld", size=None, fallback_box=False,
        watch_memory=False, sound=False):
    """One Settings.ini. warnings: the warning lines expected (prefixes);
    size: the window size expected; fallback_box: a warning box must be closed;
    watch_memory: resident memory must stay flat; sound: run with a sound device."""
    return dict(name=name, data=data, warnings=warnings, title=title, size=size,
                fallback_box=fallback_box, watch_memory=watch_memory, sound=sound)


ROWS = [
    row("size beyond the screen", ini({"Display": {"Width": "100000"}}),
        ["Warning: Display/Width 100000 is outside 160 to 16384, 16384 is used instead.",
         "Warning: Display 16384 x 768 is larger than the screen (1280 x 1024).", FALLBACK],
        size=(640, 480)),
    row("a million digits", ini({"Display": {"Height": MILLION_DIGITS}}),
        ["Warning: Display/Height 1" + "0" * 39 + "... is outside 120 to 16384, 16384 is used "
         "instead.", "Warning: Display 1024 x 16384 is larger than the screen", FALLBACK],
        size=(640, 480)),
    # Seven bytes: a section name that is not UTF-8, then a bare key. Everything
    # else is default, and the default vsync is refused here: the window without it.
    row("invalid UTF-8 in a section name", b"[\xf4\xa8\x96\x9b\na",
        ["Warning: Settings.ini line 1 is not valid text and is ignored.", VSYNC_REFUSED],
        title="Application", size=(1024, 768)),
    row("byte-order mark", b"\xef\xbb\xbf" + ini({"Display": {"Width": "800", "Height": "600"}}),
        [], size=(800, 600)),
    # The warning comes once the display exists, so it shows its box.
    row("timer far too fast", ini({"Game": {"FPS": "100000"}}),
        ["Warning: Game/FPS 100000 is outside 20 to 1000, 1000 is used instead."],
        size=(1024, 768), fallback_box=True, watch_memory=True),
    row("no sample reserved", ini({"Audio": {"SamplesReserved": "0"}}),
        ["Warning: Audio/SamplesReserved 0 is outside 1 to 64, 1 is used instead."], sound=True),
    row("negative samples reserved", ini({"Audio": {"SamplesReserved": "-1"}}),
        ["Warning: Audio/SamplesReserved -1 is outside 1 to 64, 1 is used instead."], sound=True),
    row("too many samples reserved", ini({"Audio": {"SamplesReserved": "100000"}}),
        ["Warning: Audio/SamplesReserved 100000 is outside 1 to 64, 64 is used instead."],
        sound=True),
    row("negative motion blur", ini({"Display": {"MotionBlur": "-100000"}}),
        ["Warning: Display/MotionBlur -100000 is outside 0 to 1000, 0 is used instead."]),
    # The game then runs with its field drawn at half size and scaled up.
    row("render scale too small", ini({"Display": {"RenderScale": "0.1"}}),
        ["Warning: Display/RenderScale 0.1 is outside 0.5 to 1 (or auto), 0.5 is used instead."],
        size=(1024, 768)),
    row("render scale a word", ini({"Display": {"RenderScale": "fast"}}),
        ["Warning: Display/RenderScale \"fast\" is not a number, auto is used instead."]),
    row("aspect ratio near zero", ini({"Display": {"AspectRatio": "0.000000001"}}),
        ["Warning: Display/AspectRatio 0.000000001 is outside 0.25 to 4 (or -1), 0.25 is used "
         "instead."], size=(1024, 768)),
]


def run_row(r, sound_env):
    env = sound_env if r["sound"] else None
    with Game(settings=False, start=False, title=r["title"], env=env) as g:
        with open(os.path.join(g.workdir, "Settings.ini"), "wb") as f:
            f.write(r["data"])
        g.start()
        if r["fallback_box"]:
            g.close_message_box("Warning")
        g.wait_log("Timer started")
        lines = g.log_lines()
        for w in r["warnings"]:
            assert any(l.startswith(w) for l in lines), (w, lines)
        # Only the expected warnings, and the missing sound device's where there is none.
        others = [l for l in lines if l.startswith("Warning: ")
                  and not any(l.startswith(w) for w in r["warnings"])
                  and (r["sound"] or "sound" not in l.lower())]
        assert not others, others
        g.wait_window()
        if r["size"]:
            assert g.window_size() == r["size"], g.window_size()
        if r["watch_memory"]:
            time.sleep(1.5)
            before = rss_kb(g.proc.pid)
            time.sleep(3.0)
            after = rss_kb(g.proc.pid)
            print("  resident memory %d kB, then %d kB 3 s later" % (before, after))
            assert after - before < 15000, (before, after)
        else:
            time.sleep(0.5)
        assert g.running(), g.stderr()[-2000:]
        g.focus()
        status = g.quit_with_escape(5)
        assert status == 0, (status, g.stderr()[-2000:])


def test_bad_settings_never_stop_the_game():
    failures = []
    pulse = PulseServer()
    try:
        sound_env = {k: pulse.env[k] for k in ("HOME", "XDG_RUNTIME_DIR")}
        for r in ROWS:
            start = time.time()
            try:
                run_row(r, sound_env)
                print("  ok   %s (%.1fs)" % (r["name"], time.time() - start))
            except Exception as e:  # report every row, not only the first failure
                failures.append(r["name"])
                print("  FAIL %s: %r" % (r["name"], e))
    finally:
        pulse.close()
    assert not failures, failures


if __name__ == "__main__":
    run_tests([test_bad_settings_never_stop_the_game])
