"""The built Data tree: every path the game loads, the file formats, the animation
descriptions, the sound levels and lengths, the tune's loop and the generator itself;
and the application icon the build draws beside it."""
import array
import filecmp
import hashlib
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
from harness import GAME_DIR, PYTHON, SOURCE_DIR, run_tests  # noqa: E402

DATA = os.path.join(GAME_DIR, "Data")
GENERATOR = os.path.join(SOURCE_DIR, "tools", "datagen", "generate.py")
CONTACT_SHEET = os.path.join(SOURCE_DIR, "tools", "datagen", "contact_sheet.py")
ICON_GENERATOR = os.path.join(SOURCE_DIR, "tools", "datagen", "icons.py")
# The build draws the icon into build/icons, next to the game folder.
ICON_DIR = os.path.join(os.path.dirname(os.path.abspath(GAME_DIR)), "icons")
ICON_SIZES = (48, 64, 128, 256)


# The game's own list of the files it uses (resources/data_manifest.txt).
sys.path.insert(0, os.path.join(SOURCE_DIR, "tools", "datagen"))
import manifest  # noqa: E402

PICTURES = [e.relative for e in manifest.of_kind("picture")]
SOUNDS = [e.relative for e in manifest.of_kind("sound")]
TUNE = [e.relative for e in manifest.of_kind("tune")]
FONT = [e.relative for e in manifest.of_kind("font")]
ANIMATION_DIRS = [e.relative for e in manifest.of_kind("animations")]

# name -> longest length in seconds a player should hear (the placeholder: 0.5)
EFFECTS = {"MachGun": 0.15, "ShootRocket": 2.0, "Homing": 2.0, "FlamethrowerLoop": 0.2,
           "Zap": 2.0, "Alarm": 2.0, "Nuke": 5.0, "Explosion1": 3.0, "Explosion2": 3.0,
           "Explosion3": 3.0, "Collect": 2.0, "CrateDrop": 2.0, "CrateImpact": 2.0, "Hit": 0.3}
EFFECTS.update({"Soldier%d" % i: 2.0 for i in range(1, 6)})



def layer_folders():
    """The game's source folders, as cmake/layers.cmake declares them."""
    with open(os.path.join(SOURCE_DIR, "cmake", "layers.cmake")) as f:
        found = re.search(r"set\(VORNHELD_LAYERS ([^)]*)\)", f.read())
    assert found, "cmake/layers.cmake declares no VORNHELD_LAYERS"
    return found.group(1).split()


# The game's code, where it names its data files.
GAME_FOLDERS = layer_folders()


def data(rel):
    return os.path.join(DATA, rel)


def split_words(line):
    """The game's splitter: a word counts only when a space follows it."""
    if len(line) <= 1 or line[0] == "#":
        return []
    words, word = [], ""
    for ch in line:
        if ch == " ":
            if word:
                words.append(word)
            word = ""
        else:
            word += ch
    return words


def read_animations(directory):
    """[(name, speed, loop, bounce)] as the game reads animations.txt, plus the lines it
    would skip."""
    out, skipped = [], []
    with open(os.path.join(directory, "animations.txt"), newline="") as f:
        for line in f:
            if len(line) <= 1 or line[0] == "#":
                continue
            w = split_words(line)
            if len(w) < 4:
                skipped.append(line)
                continue
            out.append((w[0], float(w[1]), int(w[2]) != 0, int(w[3]) != 0))
    return out, skipped


def png_header(path):
    with open(path, "rb") as f:
        head = f.read(33)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", path
    w, h, depth, colour = struct.unpack(">IIBB", head[16:26])
    return w, h, depth, colour


def sox_stat(path):
    res = subprocess.run(["sox", path, "-n", "stat"], capture_output=True, text=True, check=True)
    stat = {}
    for line in res.stderr.splitlines():
        m = re.match(r"(.+?):\s+(-?[\d.]+)", line)
        if m:
            stat[re.sub(r"\s+", " ", m.group(1).strip())] = float(m.group(2))
    return stat


def sox_info(path, flag):
    return subprocess.run(["soxi", flag, path], capture_output=True, text=True,
                          check=True).stdout.strip()


def decode(path):
    """Mono float samples of a sound file."""
    raw = subprocess.run(["sox", path, "-t", "f32", "-c", "1", "-"], capture_output=True,
                         check=True).stdout
    a = array.array("f")
    a.frombytes(raw)
    return a


def rms(xs):
    return (sum(x * x for x in xs) / max(len(xs), 1)) ** 0.5


def code_literals():
    """Every "Data/..." text and every name given to playAnimation in the game's code."""
    paths, played = set(), set()
    for folder in GAME_FOLDERS:
        for name in os.listdir(os.path.join(SOURCE_DIR, folder)):
            if not name.endswith((".cpp", ".h")):
                continue
            with open(os.path.join(SOURCE_DIR, folder, name)) as f:
                text = f.read()
            # a text ending in "/" is a folder's prefix, not a file
            paths |= set(re.findall(r'"(Data/[^"]*[^/"])"', text))
            played |= set(re.findall(r'playAnimation\([^,()]+,\s*"([^"]+)"\)', text))
    return paths, played


def test_the_manifest_lists_exactly_what_the_code_names():
    paths, played = code_literals()
    assert len(paths) > 20 and played, (paths, played)
    written = manifest.raw_lines()
    # a numbered family is named in the code by its stem ("Data/Graphics/Explosion" + n)
    # or one by one
    listed = {p for _, path, _ in written for p in [path, path.split("[")[0]]
              + manifest.expand(path)}
    assert not paths - listed, ("the code names paths the manifest lacks", paths - listed)
    unnamed = [path for _, path, _ in written if path not in paths
               and path.split("[")[0] not in paths
               and not set(manifest.expand(path)) <= paths]
    assert not unnamed, ("the manifest lists paths no code names", unnamed)
    plays = {n for _, _, names in written for n in names}
    assert plays == played, ("animations the code plays by name", played, "manifest", plays)


def test_the_generator_check_sees_each_disagreement_with_the_manifest():
    assert manifest.check_output(DATA) == []
    with tempfile.TemporaryDirectory() as tmp:
        copy = os.path.join(tmp, "Data")
        shutil.copytree(DATA, copy)
        os.remove(os.path.join(copy, "Sounds", "Zap.ogg"))
        open(os.path.join(copy, "Graphics", "Explosion4.png"), "wb").close()
        turret = os.path.join(copy, "Graphics", "TankTop", "animations.txt")
        with open(turret) as f:
            text = f.read()
        with open(turret, "w") as f:
            f.write(text.replace("Shoot ", "Fire "))
        problems = manifest.check_output(copy)
        expected = ["Sounds/Zap.ogg is missing",
                    "Graphics/Explosion4.png is written but the game never reads it",
                    "TankTop/animations.txt has no animation 'Shoot'"]
        for text in expected:
            assert sum(text in p for p in problems) == 1, (text, problems)
        assert len(problems) == len(expected), problems
        # a group checks its own kinds only
        assert manifest.check_output(copy, ("tune",)) == []


def test_every_bound_path_exists():
    missing = [p for p in PICTURES + SOUNDS + TUNE + FONT if not os.path.isfile(data(p))]
    missing += [d + "/animations.txt" for d in ANIMATION_DIRS
                if not os.path.isfile(data(d + "/animations.txt"))]
    assert not missing, missing


def test_pictures_are_rgba_pngs():
    frames = []
    for d in ANIMATION_DIRS:
        for dirpath, _, files in os.walk(data(d)):
            frames += [os.path.join(dirpath, f) for f in files if f != "animations.txt"]
    assert len(frames) > 10, frames
    for path in [data(p) for p in PICTURES] + frames:
        w, h, depth, colour = png_header(path)
        assert w > 0 and h > 0, path
        assert (depth, colour) == (8, 6), (path, depth, colour)  # 8-bit RGBA


def test_animation_descriptions_parse_as_the_game_reads_them():
    for d in ANIMATION_DIRS:
        anims, skipped = read_animations(data(d))
        assert not skipped, (d, skipped)
        assert anims, d
        for name, speed, loop, bounce in anims:
            folder = os.path.join(data(d), name)
            assert os.path.isdir(folder), folder
            entries = os.listdir(folder)
            # every regular file of the folder becomes a frame: nothing else may sit there
            assert entries and all(e.endswith(".png") for e in entries), (folder, entries)
            assert all(os.path.isfile(os.path.join(folder, e)) for e in entries), folder
            # the natural order of the names is the playing order
            stems = [os.path.splitext(e)[0] for e in sorted(entries)]
            assert all(s.isdigit() for s in stems), stems
            assert [int(s) for s in stems] == list(range(len(stems))), stems
            assert speed > 0, (d, name)

    by_dir = {d: read_animations(data(d))[0] for d in ANIMATION_DIRS}
    # the first line is what plays from the start
    assert by_dir["Graphics/TankBase"][0][2], "the track animation loops"
    assert by_dir["Graphics/Jeep"][0][2], "the jeep's drive loops"
    smoke = by_dir["Graphics/Smoke"][0]
    assert not smoke[2] and not smoke[3], "a puff plays once"
    assert len(os.listdir(os.path.join(data("Graphics/Smoke"), smoke[0]))) >= 5
    turret = {a[0]: a for a in by_dir["Graphics/TankTop"]}
    assert by_dir["Graphics/TankTop"][0][0] == "Idle"
    assert "Shoot" in turret and not turret["Shoot"][2] and not turret["Shoot"][3], turret


def test_effects_are_loud_unclipped_short_and_click_free():
    effects = {os.path.splitext(os.path.basename(rel))[0] for rel in SOUNDS} - {"Missing"}
    assert effects == set(EFFECTS), ("a length limit for each sound", effects ^ set(EFFECTS))
    for rel in SOUNDS:
        path = data(rel)
        name = os.path.splitext(os.path.basename(rel))[0]
        assert sox_info(path, "-r") == "44100", path
        st = sox_stat(path)
        peak = max(st["Maximum amplitude"], -st["Minimum amplitude"])
        assert 0.5 < peak < 0.99, (path, peak)
        assert st["RMS amplitude"] > 0.03, (path, st["RMS amplitude"])
        limit = EFFECTS.get(name, 0.5)
        assert 0.03 < st["Length (seconds)"] <= limit, (path, st["Length (seconds)"], limit)
        x = decode(path)
        edge = int(0.0005 * 44100)
        assert max(abs(v) for v in x[:edge]) < 0.25 * peak, (path, "starts with a click")
        assert max(abs(v) for v in x[-edge:]) < 0.25 * peak, (path, "ends with a click")


def test_the_hit_sits_under_every_explosion():
    # Heard with every few hits on the tank: never as loud as a boom, at its peak or on the whole.
    def figures(name):
        st = sox_stat(data("Sounds/%s.ogg" % name))
        return {"peak": max(st["Maximum amplitude"], -st["Minimum amplitude"]), "rms": st["RMS amplitude"]}

    hit = figures("Hit")
    for n in (1, 2, 3):
        boom = figures("Explosion%d" % n)
        for figure in ("peak", "rms"):
            assert hit[figure] < 0.85 * boom[figure], (figure, hit[figure], "Explosion%d" % n, boom[figure])


def test_every_sound_is_distinct():
    seen = {}
    for rel in SOUNDS + TUNE:
        digest = hashlib.sha1(decode(data(rel)).tobytes()).hexdigest()
        assert digest not in seen, (rel, "sounds the same as", seen.get(digest))
        seen[digest] = rel
    # the five cries differ in length, loudness or pitch, not just in noise
    feats = []
    for i in range(1, 6):
        st = sox_stat(data("Sounds/Soldier%d.ogg" % i))
        feats.append((st["Length (seconds)"], st["RMS amplitude"], st["Rough frequency"]))
    for i in range(5):
        for j in range(i + 1, 5):
            assert any(abs(a - b) > 0.05 * max(a, b) for a, b in zip(feats[i], feats[j])), \
                ("Soldier%d" % (i + 1), "Soldier%d" % (j + 1), feats[i], feats[j])


def test_tune_is_long_and_loops_without_a_gap():
    assert len(TUNE) == 1, TUNE
    path = data(TUNE[0])
    assert sox_info(path, "-r") == "44100"
    st = sox_stat(path)
    assert 60 <= st["Length (seconds)"] <= 120, st["Length (seconds)"]
    peak = max(st["Maximum amplitude"], -st["Minimum amplitude"])
    assert 0.5 < peak < 0.99, peak
    x = decode(path)
    window = int(0.05 * 44100)
    # a silent head or tail is heard as a gap at every loop
    assert rms(x[:window]) > 0.02, rms(x[:window])
    assert rms(x[-window:]) > 0.02, rms(x[-window:])
    # the jump across the loop point is no larger than the tune's own steps
    steps = sorted(abs(x[i + 1] - x[i]) for i in range(0, len(x) - 1, 7))
    assert abs(x[0] - x[-1]) <= steps[int(len(steps) * 0.999)], (x[0], x[-1])


def test_font_and_licence():
    assert len(FONT) == 1, FONT
    with open(data(FONT[0]), "rb") as f:
        magic = f.read(4)
    assert magic in (b"\x00\x01\x00\x00", b"OTTO", b"true"), magic
    with open(data("Fonts/GameFont-LICENSE.txt")) as f:
        text = f.read()
    assert "License" in text and len(text) > 500


def test_generator_is_reproducible_and_sheet_covers_every_picture():
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "Data")
        subprocess.run([PYTHON, GENERATOR, "--out", out], check=True)
        cmp = filecmp.dircmp(DATA, out)
        differing = []

        def walk(c, prefix):
            differing.extend(prefix + n for n in c.left_only + c.right_only + c.diff_files)
            # dircmp compares shallowly by stat; compare the bytes
            differing.extend(prefix + n for n in c.same_files
                             if not filecmp.cmp(os.path.join(c.left, n),
                                                os.path.join(c.right, n), shallow=False))
            for name, sub in c.subdirs.items():
                walk(sub, prefix + name + "/")
        walk(cmp, "")
        assert not differing, differing

        sheet = os.path.join(tmp, "sheet.png")
        res = subprocess.run([PYTHON, CONTACT_SHEET, "--data", out, "--out", sheet],
                             capture_output=True, text=True, check=True)
        count = sum(f.endswith(".png") for _, _, fs in os.walk(out) for f in fs)
        assert "%d pictures" % count in res.stdout, (res.stdout, count)
        w, h, _, _ = png_header(sheet)
        assert w >= 1000 and h >= 500, (w, h)


def check_icon(path, size):
    """Exact square size, 8-bit RGBA, see-through outside the rounded tile, an opaque
    and busy middle: a blank, shrunken or flattened icon fails here."""
    from PIL import Image
    w, h, depth, colour = png_header(path)
    assert (w, h) == (size, size), (path, w, h)
    assert (depth, colour) == (8, 6), (path, depth, colour)
    im = Image.open(path)
    px = im.load()
    corner = max(2, size // 32)
    for cx, cy in ((0, 0), (size - corner, 0), (0, size - corner), (size - corner, size - corner)):
        alphas = [px[cx + x, cy + y][3] for x in range(corner) for y in range(corner)]
        assert max(alphas) == 0, (path, "corner at", cx, cy, "is not transparent", alphas)
    lo, hi = size // 4, size - size // 4
    middle = [px[x, y] for x in range(lo, hi) for y in range(lo, hi)]
    assert min(p[3] for p in middle) == 255, (path, "the middle has see-through pixels")
    colours = len({p[:3] for p in middle})
    assert colours >= size // 2, (path, "the middle has only %d colours" % colours)
    lum = [0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2] for p in middle]
    # a tank on sand: dark treads and a bright flash against the sand
    assert max(lum) - min(lum) > 120, (path, min(lum), max(lum))


def test_application_icon_at_every_size():
    for size in ICON_SIZES:
        check_icon(os.path.join(ICON_DIR, "vornheld-%d.png" % size), size)
    # it belongs to the desktop, not to the game's data
    strays = [os.path.join(d, f) for d, _, fs in os.walk(DATA) for f in fs
              if f.startswith("vornheld")]
    assert not strays, strays
    # the generator's own command writes the same files the build did
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([PYTHON, ICON_GENERATOR, "--out", tmp], check=True)
        assert sorted(os.listdir(tmp)) == sorted("vornheld-%d.png" % s for s in ICON_SIZES)
        for name in os.listdir(tmp):
            assert filecmp.cmp(os.path.join(tmp, name), os.path.join(ICON_DIR, name),
                               shallow=False), name


if __name__ == "__main__":
    run_tests([test_the_manifest_lists_exactly_what_the_code_names,
               test_the_generator_check_sees_each_disagreement_with_the_manifest,
               test_every_bound_path_exists, test_pictures_are_rgba_pngs,
               test_animation_descriptions_parse_as_the_game_reads_them,
               test_effects_are_loud_unclipped_short_and_click_free,
               test_the_hit_sits_under_every_explosion,
               test_every_sound_is_distinct, test_tune_is_long_and_loops_without_a_gap,
               test_font_and_licence,
               test_generator_is_reproducible_and_sheet_covers_every_picture,
               test_application_icon_at_every_size])
