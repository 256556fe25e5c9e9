"""Plays the real game with random input for a while and watches it from outside:
resident memory and CPU time from /proc, whether the screen still changes, whether
the process is alive, and that Escape ends it with status 0 at the end.

    python3 tests/soak/soak.py [SECONDS] [SEED]      (scripts/soak.sh builds first)

The game shows its frame rate only on screen, so the figures here are what /proc
tells: CPU share of one core and resident set size."""
import os
import random
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "blackbox"))
from harness import Game  # noqa: E402

CHECK_EVERY = 30.0  # seconds between screen-change checks and memory samples
TICKS_PER_SECOND = os.sysconf("SC_CLK_TCK")


def rss_mb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime, fields 14 and 15 of the whole line
    return (int(fields[11]) + int(fields[12])) / float(TICKS_PER_SECOND)


def load_average():
    with open("/proc/loadavg") as f:
        return f.read().split()[0]


def screen_pixels(g):
    """The root window's raw pixels (PNG files would differ by their time stamps)."""
    r = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"], env=g.env,
                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=60)
    return r.stdout


class Sample:
    def __init__(self, g, begin, label):
        self.label = label
        self.at = time.time() - begin
        self.rss = rss_mb(g.proc.pid)
        self.cpu = cpu_seconds(g.proc.pid)
        self.load = load_average()
        self.log_lines = len(g.log_lines())


class RandomPlayer:
    """Random holds of W/A/S/D/Shift (now and then a long drive at full speed), mouse
    moves, both buttons, the wheel, the keys 1-6, and now and then F12 and Enter (a new
    round once the game is over, so the tank drives again)."""

    def __init__(self, g, rng):
        self.g = g
        self.rng = rng
        self.release_at = {}  # key or mouse button -> time to let go

    def hold(self, what, seconds):
        if what not in self.release_at:
            if isinstance(what, int):
                self.g.mousedown(what)
            else:
                self.g.keydown(what)
        self.release_at[what] = max(self.release_at.get(what, 0), time.time() + seconds)

    def release_due(self, everything=False):
        now = time.time()
        for what, when in list(self.release_at.items()):
            if everything or when <= now:
                if isinstance(what, int):
                    self.g.mouseup(what)
                else:
                    self.g.keyup(what)
                del self.release_at[what]

    def step(self):
        rng = self.rng
        self.release_due()
        r = rng.random()
        if r < 0.02:
            self.g.key("F12")  # saves the panel once the game is over
        elif r < 0.03:
            self.g.key("Return")  # plays again once the game is over
        elif r < 0.05:
            # A long drive: the tank keeps moving, wrapping round the field.
            length = rng.uniform(5, 15)
            self.hold("w", length)
            self.hold("shift", length)
        elif r < 0.35:
            self.hold(rng.choice(["w", "a", "s", "d", "shift"]), rng.uniform(0.2, 3.0))
        elif r < 0.60:
            self.g.mousemove(rng.randrange(0, 1024), rng.randrange(0, 768))
        elif r < 0.75:
            self.hold(rng.choice([1, 3]), rng.uniform(0.1, 2.0))
        elif r < 0.85:
            self.g.xdotool("click", rng.choice([4, 5]))
        else:
            self.g.key(str(rng.randrange(1, 7)))
        time.sleep(rng.uniform(0.05, 0.3))


def main():
    seconds = float(sys.argv[1]) if len(sys.argv) > 1 else 600.0
    seed = int(sys.argv[2]) if len(sys.argv) > 2 else int(time.time())
    rng = random.Random(seed)
    print("soak: %.0f s of random input, seed %d, %d cores, load %s at start"
          % (seconds, seed, os.cpu_count(), load_average()))
    problems = []
    with Game() as g:
        g.wait_log("Timer started", timeout=60)
        g.wait_window(timeout=30)
        g.focus()
        time.sleep(2.0)  # past the first loads
        begin = time.time()
        samples = [Sample(g, begin, "start")]
        player = RandomPlayer(g, rng)
        checks = changed = 0
        game_over_at = None
        next_check = begin + CHECK_EVERY
        middle_taken = minute_taken = False
        while time.time() - begin < seconds:
            if not g.running():
                problems.append("the game ended by itself after %.0f s (status %s)"
                                % (time.time() - begin, g.proc.returncode))
                break
            player.step()
            if game_over_at is None and any("Screen" in f for f in os.listdir(g.workdir)):
                game_over_at = time.time() - begin
            if not minute_taken and seconds >= 240 and time.time() - begin >= 60:
                samples.append(Sample(g, begin, "1 min"))
                minute_taken = True
            if not middle_taken and time.time() - begin >= seconds / 2:
                samples.append(Sample(g, begin, "middle"))
                middle_taken = True
            if time.time() >= next_check:
                next_check = time.time() + CHECK_EVERY
                # Jeeps, smoke and the HUD move every tick: a frozen screen is a hung game.
                first = screen_pixels(g)
                time.sleep(0.5)
                checks += 1
                if screen_pixels(g) != first:
                    changed += 1
                else:
                    problems.append("the screen did not change at %.0f s" % (time.time() - begin))
        player.release_due(everything=True)
        if g.running():
            samples.append(Sample(g, begin, "end"))
            g.key("Escape")
            status = g.wait_exit(60)
            if status != 0:
                problems.append("Escape ended the game with status %s" % status)

        prev = None
        for s in samples:
            line = ("  %-6s at %4.0f s: resident %6.1f MB, log %6d lines, load %s"
                    % (s.label, s.at, s.rss, s.log_lines, s.load))
            if prev:
                line += ", game CPU %3.0f%% of one core since %s" % (
                    100.0 * (s.cpu - prev.cpu) / max(s.at - prev.at, 1e-6), prev.label)
            print(line)
            prev = s
        print("  screen changed in %d of %d checks" % (changed, checks))
        rounds = sum(1 for l in g.log_lines() if l.startswith("Round over at score "))
        print("  rounds ended: %d (Enter starts a new one after Game Over)" % rounds)
        # F12 saves a panel only after Game Over: the first file dates it (to within the
        # few seconds between two random presses).
        print("  game over: %s" % ("by %.0f s" % game_over_at if game_over_at is not None
                                   else "not seen"))
        errors = [l for l in g.log_lines() if l.startswith("Error: ")]
        if errors:
            problems.append("errors in the log: %s" % errors[:3])
    for p in problems:
        print("soak problem:", p)
    print("soak: %s" % ("no crash, no hang, clean exit" if not problems else "FAILED"))
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
