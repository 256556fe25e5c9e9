"""Broken or extreme Settings.ini files: the game starts, says what it changed, and quits."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from harness import Game, merged_settings, run_tests, settings_text  # noqa: E402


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
MILLION_DIGITS = "1" + "0" * 1000000

# name, Settings.ini bytes, window title, warning lines expected (prefixes),
# window size or None, whether the fallback's message box must be closed,
# whether resident memory is watched.
ROWS = [
    ("size beyond the screen", ini({"Display": {"Width": "100000"}}), "Vornheld",
     ["Warning: Display/Width 100000 is outside 160 to 16384, 16384 is used instead.",
      "Warning: Display 16384 x 768 is larger than the screen (1280 x 1024).", FALLBACK],
     (640, 480), True, False),
    ("a million digits", ini({"Display": {"Height": MILLION_DIGITS}}), "Vornheld",
     ["Warning: Display/Height 1" + "0" * 39 + "... is outside 120 to 16384, 16384 is used "
      "instead.", "Warning: Display 1024 x 16384 is larger than the screen", FALLBACK],
     (640, 480), True, False),
    # Seven bytes: a section name that is not UTF-8, then a bare key. Everything
    # else is default, and the default vsync is refused here: the fallback window.
    ("invalid UTF-8 in a section name", b"[\xf4\xa8\x96\x9b\na", "Application",
     ["Warning: Settings.ini line 1 is not valid text and is ignored.", FALLBACK],
     (640, 480), True, False),
    ("byte-order mark", b"\xef\xbb\xbf" + ini({"Display": {"Width": "800", "Height": "600"}}),
     "Vornheld", [], (800, 600), False, False),
    ("timer far too fast", ini({"Game": {"FPS": "100000"}}), "Vornheld",
     ["Warning: Game/FPS 100000 is outside 20 to 1000, 1000 is used instead."],
     (1024, 768), True, True),
    ("no sample reserved", ini({"Audio": {"SamplesReserved": "0"}}), "Vornheld",
     ["Warning: Audio/SamplesReserved 0 is outside 1 to 64, 1 is used instead."],
     None, False, False),
    ("negative samples reserved", ini({"Audio": {"SamplesReserved": "-1"}}), "Vornheld",
     ["Warning: Audio/SamplesReserved -1 is outside 1 to 64, 1 is used instead."],
     None, False, False),
    ("too many samples reserved", ini({"Audio": {"SamplesReserved": "100000"}}), "Vornheld",
     ["Warning: Audio/SamplesReserved 100000 is outside 1 to 64, 64 is used instead."],
     None, False, False),
    ("negative motion blur", ini({"Display": {"MotionBlur": "-100000"}}), "Vornheld",
     ["Warning: Display/MotionBlur -100000 is outside 0 to 1000, 0 is used instead."],
     None, False, False),
    ("aspect ratio near zero", ini({"Display": {"AspectRatio": "0.000000001"}}), "Vornheld",
     ["Warning: Display/AspectRatio 0.000000001 is outside 0.25 to 4 (or -1), 0.25 is used "
      "instead."], (1024, 768), False, False),
]


def run_row(name, data, title, warnings, size, fallback_box, watch_memory):
    with Game(settings=False, start=False, title=title) as g:
        with open(os.path.join(g.workdir, "Settings.ini"), "wb") as f:
            f.write(data)
        g.start()
        if fallback_box:
            g.close_message_box("Warning")
        g.wait_log("Timer started")
        lines = g.log_lines()
        for w in warnings:
            assert any(l.startswith(w) for l in lines), (name, w, lines)
        # Apart from the missing sound device, only the expected warnings.
        others = [l for l in lines if l.startswith("Warning: ") and "sound" not in l.lower()
                  and not any(l.startswith(w) for w in warnings)]
        assert not others, (name, others)
        g.wait_window()
        if size:
            assert g.window_size() == size, (name, g.window_size())
        if watch_memory:
            time.sleep(1.5)
            before = rss_kb(g.proc.pid)
            time.sleep(3.0)
            after = rss_kb(g.proc.pid)
            print("%s: resident memory %d kB, then %d kB 3 s later" % (name, before, after))
            assert after - before < 15000, (name, before, after)
        else:
            time.sleep(0.5)
        assert g.running(), (name, g.stderr()[-2000:])
        g.focus()
        g.key("Escape")
        status = g.wait_exit(5)
        assert status == 0, (name, status, g.stderr()[-2000:])


def test_bad_settings_never_stop_the_game():
    failures = []
    for row in ROWS:
        start = time.time()
        try:
            run_row(*row)
            print("  ok   %s (%.1fs)" % (row[0], time.time() - start))
        except Exception as e:  # report every row, not only the first failure
            failures.append(row[0])
            print("  FAIL %s: %r" % (row[0], e))
    assert not failures, failures


if __name__ == "__main__":
    run_tests([test_bad_settings_never_stop_the_game])
