"""The installed game: install rules, metadata, debian/ and the launcher; with --debs,
the Debian packages that scripts/package.sh built into build/package/.

Needs a configured and built tree (BUILD_DIR) and the tools of scripts/install-deps.sh
--test: desktop-file-validate, appstreamcli, lintian, dpkg-deb, dpkg-parsechangelog, man.
"""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "blackbox"))
from harness import ROUND_SEED, Game, run_tests  # noqa: E402
from test_languages import translation  # noqa: E402
from PIL import Image  # noqa: E402

BUILD_DIR = os.environ.get("BUILD_DIR", os.path.join(HERE, "../../build"))
SOURCE_DIR = os.environ.get("SOURCE_DIR", os.path.join(HERE, "../.."))
DEBIAN_DIR = os.path.join(SOURCE_DIR, "debian")
PACKAGES = ("vornheld", "vornheld-data")
# ctest's exit status for a skipped test (the package_deb entry's SKIP_RETURN_CODE).
SKIPPED = 77
ICON_SIZES = (48, 64, 128, 256)
FIRST_RUN = "Vornheld keeps your settings, log, screenshots and best score in: "


def cache_value(name):
    with open(os.path.join(BUILD_DIR, "CMakeCache.txt")) as f:
        for line in f:
            if line.startswith(name + ":"):
                return line.split("=", 1)[1].strip()
    raise AssertionError("%s is not in the CMake cache" % name)


VERSION = cache_value("CMAKE_PROJECT_VERSION")
APPSTREAM_ID = cache_value("VORNHELD_APPSTREAM_ID")
HOMEPAGE = cache_value("VORNHELD_HOMEPAGE")
ARCH = subprocess.run(["dpkg", "--print-architecture"], stdout=subprocess.PIPE,
                      text=True).stdout.strip()


def run(cmd, **kw):
    return subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                          timeout=kw.pop("timeout", 180), **kw)


def install_into(prefix):
    r = run(["cmake", "--install", BUILD_DIR, "--prefix", prefix])
    assert r.returncode == 0, r.stdout + r.stderr


def install_as_packaged(root):
    """What debian/rules installs into debian/tmp: the prefix /usr under DESTDIR."""
    r = run(["cmake", "--install", BUILD_DIR, "--prefix", "/usr"],
            env=dict(os.environ, DESTDIR=root))
    assert r.returncode == 0, r.stdout + r.stderr


def package_files():
    """Each package's .deb in build/package/ (scripts/package.sh), or None when missing."""
    debs = {}
    for name, arch in (("vornheld", ARCH), ("vornheld-data", "all")):
        path = os.path.join(BUILD_DIR, "package", "%s_%s_%s.deb" % (name, VERSION, arch))
        if not os.path.isfile(path):
            return None
        debs[name] = path
    return debs


def installed_paths(root):
    """Every file and link under root, relative to it."""
    paths = set()
    for folder, dirs, files in os.walk(root):
        for name in files + [d for d in dirs if os.path.islink(os.path.join(folder, d))]:
            paths.add(os.path.relpath(os.path.join(folder, name), root))
    return paths


def claimed_paths(root, package):
    """The paths of root that debian/<package>.install takes (globs; a folder, all of it)."""
    paths = set()
    with open(os.path.join(DEBIAN_DIR, package + ".install")) as f:
        for line in f:
            pattern = line.split("#", 1)[0].strip()
            if not pattern:
                continue
            matches = glob.glob(os.path.join(root, pattern))
            assert matches, "%s.install: %s matches nothing" % (package, pattern)
            for match in matches:
                if os.path.isdir(match) and not os.path.islink(match):
                    paths |= {os.path.join(os.path.relpath(match, root), p)
                              for p in installed_paths(match)}
                else:
                    paths.add(os.path.relpath(match, root))
    return paths


def is_elf(path):
    if os.path.islink(path) or not os.path.isfile(path):
        return False
    with open(path, "rb") as f:
        return f.read(4) == b"\x7fELF"


def desktop_entry(path):
    with open(path) as f:
        return dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)


def test_install_puts_every_file_in_its_place_and_metadata_validates():
    # A space in the prefix catches unquoted paths in the rules and the launcher.
    root = tempfile.mkdtemp(prefix="vornheld install ")
    try:
        install_into(root)
        launcher = os.path.join(root, "games", "vornheld")
        binary = os.path.join(root, "lib", "games", "vornheld", "vornheld")
        for path in (launcher, binary):
            assert os.path.isfile(path) and os.access(path, os.X_OK), path
        shared = os.path.join(root, "share", "games", "vornheld")
        for rel in ("Settings.ini", "Data/Graphics/Background.png", "Data/Musics",
                    "Data/Sounds", "Data/Fonts/GameFont.ttf"):
            assert os.path.exists(os.path.join(shared, rel)), rel
        for size in ICON_SIZES:
            icon = os.path.join(root, "share/icons/hicolor/%dx%d/apps/vornheld.png" % (size, size))
            with Image.open(icon) as im:
                assert im.size == (size, size), (icon, im.size)

        desktop = os.path.join(root, "share", "applications", "vornheld.desktop")
        r = run(["desktop-file-validate", desktop])
        assert r.returncode == 0 and not r.stdout.strip(), r.stdout + r.stderr
        # The menu starts the launcher by its full path, quoted for the space.
        assert desktop_entry(desktop)["Exec"] == '"%s"' % launcher

        metainfo = os.path.join(root, "share", "metainfo", APPSTREAM_ID + ".metainfo.xml")
        r = run(["appstreamcli", "validate", "--no-net", "--pedantic", metainfo])
        assert r.returncode == 0 and "Validation was successful" in r.stdout, r.stdout + r.stderr
        comp = ET.parse(metainfo).getroot()
        # A store shows what the game is played with and the smallest screen it fits.
        assert sorted(c.text for c in comp.findall("recommends/control")) == \
            ["gamepad", "keyboard", "pointing"], ET.tostring(comp)
        length = comp.find("requires/display_length")
        assert length is not None and length.get("compare") == "ge" and length.text == "480"
        for tag in ("summary", "description", "project_license", "metadata_license",
                    "content_rating"):
            node = comp.find(tag)
            assert node is not None, tag
            assert tag == "content_rating" or "".join(node.itertext()).strip(), tag
        # Web addresses only under the home page, and none without one.
        if HOMEPAGE:
            images = [n.text for n in comp.findall("screenshots/screenshot/image")]
            assert images and all(i.startswith(HOMEPAGE + "/") for i in images), images
            assert comp.find("url[@type='homepage']").text == HOMEPAGE
        else:
            assert comp.find("screenshots") is None and comp.find("url") is None
            with open(metainfo) as f:
                assert "://" not in f.read()
        launchable = comp.find("launchable")
        assert launchable.get("type") == "desktop-id" and launchable.text == "vornheld.desktop"
        assert comp.find("releases/release").get("version") == VERSION

        man = os.path.join(root, "share", "man", "man6", "vornheld.6.gz")
        r = run(["man", "--warnings", "-l", man], env=dict(os.environ, MANWIDTH="80"))
        assert r.returncode == 0 and not r.stderr.strip(), r.stderr
        page = r.stdout.replace("\u2010", "-")
        for option in ("--windowed", "--fullscreen", "--nosound", "--seed", "--help", "--version"):
            assert option in page, option
        # The replays are named where they are: the launcher reads a name from where the
        # player stands.
        replay = " ".join(page.split("--replay FILE", 1)[1].split("--verify-replay")[0].split())
        assert "~/.local/share/vornheld/Replays/" in replay, replay
    finally:
        shutil.rmtree(root, ignore_errors=True)


def test_debian_packages_take_every_installed_file_once():
    """debian/*.install split the one install between the packages: nothing lost, nothing
    in both, nothing arch-dependent in vornheld-data (Architecture: all)."""
    root = tempfile.mkdtemp(prefix="vornheld_tmp_")
    try:
        install_as_packaged(root)
        everything = installed_paths(root)
        game, data = (claimed_paths(root, p) for p in PACKAGES)
        assert not game & data, sorted(game & data)
        assert everything == game | data, (sorted(everything - game - data),
                                           sorted((game | data) - everything))
        assert "usr/games/vornheld" in game and "usr/lib/games/vornheld/vornheld" in game
        assert any(p.startswith("usr/share/locale/") for p in data), sorted(data)
        elf = [p for p in data if is_elf(os.path.join(root, p))]
        assert not elf, elf
        font = os.path.join(root, "usr/share/games/vornheld/Data/Fonts/GameFont.ttf")
        assert os.path.islink(font) and not os.path.isabs(os.readlink(font)), font
    finally:
        shutil.rmtree(root, ignore_errors=True)


def test_debian_changelog_and_copyright_agree_with_the_build():
    r = run(["dpkg-parsechangelog", "-l", os.path.join(DEBIAN_DIR, "changelog"), "-S", "Version"])
    assert r.returncode == 0 and r.stdout.strip() == VERSION, (r.stdout, r.stderr, VERSION)
    # The licence paragraph of debian/copyright quotes packaging/license.txt as it is.
    with open(os.path.join(DEBIAN_DIR, "copyright")) as f:
        paragraphs = f.read().split("\n\n")
    licence = cache_value("VORNHELD_LICENSE")
    files = [p for p in paragraphs if p.startswith("Files: *\n")]
    assert len(files) == 1 and "\nLicense: %s" % licence in files[0], files
    stand_alone = [p for p in paragraphs if p.startswith("License: %s\n" % licence)]
    assert len(stand_alone) == 1, paragraphs
    quoted = [line[1:] for line in stand_alone[0].rstrip("\n").split("\n")[1:]]
    quoted = ["" if line == "." else line for line in quoted]
    with open(os.path.join(SOURCE_DIR, "packaging", "license.txt")) as f:
        assert quoted == f.read().rstrip("\n").split("\n"), quoted


def test_packages_pass_lintian_and_hold_their_files(debs):
    fields = {}
    for package, deb in debs.items():
        fields[package] = {}
        for name in ("Package", "Version", "Section", "Architecture", "Depends", "Description",
                     "Maintainer", "Multi-Arch"):
            fields[package][name] = run(["dpkg-deb", "-f", deb, name]).stdout.strip()
        assert fields[package]["Package"] == package
        assert fields[package]["Version"] == VERSION
        assert fields[package]["Section"] == "games"
        assert len(fields[package]["Description"].splitlines()) > 2, fields[package]
    assert fields["vornheld"]["Architecture"] == ARCH
    assert fields["vornheld-data"]["Architecture"] == "all"
    assert fields["vornheld-data"]["Multi-Arch"] == "foreign"

    def depends(package):
        return {d.strip().split()[0]: d.strip() for d in fields[package]["Depends"].split(",")}
    game = depends("vornheld")
    assert "liballegro5.2" in game, game
    assert game["vornheld-data"] == "vornheld-data (= %s)" % VERSION, game
    assert not [d for d in game if d.endswith("-dev")], game
    data = depends("vornheld-data")
    assert "fonts-league-spartan" in data and "fonts-dejavu-core" in data, data

    listings = {p: run(["dpkg-deb", "-c", deb]).stdout for p, deb in debs.items()}
    expected = {
        "vornheld": ("./usr/games/vornheld", "./usr/lib/games/vornheld/vornheld",
                     "./usr/share/applications/vornheld.desktop",
                     "./usr/share/metainfo/%s.metainfo.xml" % APPSTREAM_ID,
                     "./usr/share/man/man6/vornheld.6.gz", "./usr/share/doc/vornheld/copyright",
                     "./usr/share/icons/hicolor/256x256/apps/vornheld.png"),
        "vornheld-data": ("./usr/share/games/vornheld/Settings.ini",
                          "./usr/share/games/vornheld/Data/Graphics/Background.png",
                          "./usr/share/games/vornheld/Data/Fonts/GameFont.ttf",
                          "./usr/share/locale/de/LC_MESSAGES/vornheld.mo",
                          "./usr/share/doc/vornheld-data/copyright"),
    }
    for package, paths in expected.items():
        other = listings["vornheld-data" if package == "vornheld" else "vornheld"]
        for path in paths:
            assert re.search(r" %s( |$)" % re.escape(path), listings[package], re.M), path
            if "/doc/" not in path:
                assert not re.search(r" %s( |$)" % re.escape(path), other, re.M), path
    # The font is the font package's file, by a relative link.
    font = [l for l in listings["vornheld-data"].splitlines() if "GameFont.ttf" in l]
    assert len(font) == 1 and font[0].startswith("l") and " -> ../" in font[0], font

    root = tempfile.mkdtemp(prefix="vornheld_entry_")
    try:
        assert run(["dpkg-deb", "-x", debs["vornheld"], root]).returncode == 0
        entry = desktop_entry(os.path.join(root, "usr/share/applications/vornheld.desktop"))
        assert entry["Exec"] == "/usr/games/vornheld", entry
    finally:
        shutil.rmtree(root, ignore_errors=True)

    r = run(["lintian", "--fail-on", "error,warning"] + list(debs.values()), timeout=300)
    tags = [l for l in r.stdout.splitlines() if re.match(r"^[EW]: ", l)]
    assert r.returncode == 0 and not tags, r.stdout + r.stderr


def test_unpacked_packages_check_their_data(debs):
    """Both packages unpacked into one root: the launcher, the binary and the data work
    together (the font link leads to the font package's file)."""
    root = tempfile.mkdtemp(prefix="vornheld root ")
    home = tempfile.mkdtemp(prefix="vornheld_home_")
    try:
        for deb in debs.values():
            r = run(["dpkg-deb", "-x", deb, root])
            assert r.returncode == 0, r.stderr
        os.symlink("/usr/share/fonts", os.path.join(root, "usr", "share", "fonts"))
        env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
        env["HOME"] = home
        launcher = os.path.join(root, "usr", "games", "vornheld")
        r = launcher_without_display(launcher, env, ["--version"])
        assert r.returncode == 0 and VERSION in r.stdout, (r.returncode, r.stdout, r.stderr)
        r = launcher_without_display(launcher, env, ["--check-data"])
        assert r.returncode == 0 and r.stdout.endswith(" 0 problems\n"), \
            (r.returncode, r.stdout, r.stderr)
    finally:
        shutil.rmtree(root, ignore_errors=True)
        shutil.rmtree(home, ignore_errors=True)


def unpack_package():
    """The game installed as packaged into a fresh root, with its font dependency in place."""
    root = tempfile.mkdtemp(prefix="vornheld root ")  # spaces in every path
    install_as_packaged(root)
    # The font comes from the fonts-league-spartan package, installed here for the build.
    os.symlink("/usr/share/fonts", os.path.join(root, "usr", "share", "fonts"))
    return root


def read_log(folder):
    try:
        with open(os.path.join(folder, "gamelog.txt"), encoding="utf-8", errors="replace") as f:
            return f.read()
    except FileNotFoundError:
        return ""


def play_once(launcher, env, folder, title, args=()):
    """Starts the launcher with exactly env, waits for the game in the folder, quits
    with Escape; returns the exit status, standard output and standard error."""
    overrides = dict(env)
    overrides.update({var: None for var in os.environ if var not in env})
    overrides.pop("DISPLAY", None)  # the game's own X server
    with Game(settings=False, data_dir=False, program=launcher, log_dir=folder, title=title,
              env=overrides, args=args) as g:
        g.wait_log("Timer started", timeout=20)
        g.wait_window()
        time.sleep(1.0)  # a few frames, so the HUD's font has been asked for
        g.focus()
        status = g.quit_with_escape(10)
        return status, g.stdout(), g.stderr()


def unpacked_player(home_prefix):
    """The unpacked package, its launcher, and an environment with a fresh HOME."""
    root = unpack_package()
    home = tempfile.mkdtemp(prefix=home_prefix)
    env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
    env["HOME"] = home
    return root, home, os.path.join(root, "usr", "games", "vornheld"), env


def test_unpacked_package_runs_in_the_players_folder_and_keeps_its_settings():
    root, home, launcher, env = unpacked_player("vornheld home ")
    try:
        folder = os.path.join(home, ".local", "share", "vornheld")
        shared = os.path.join(root, "usr", "share", "games", "vornheld")

        status, out, err = play_once(launcher, env, folder, "Vornheld")
        assert status == 0, (status, err)
        assert FIRST_RUN + folder in out, out
        log = read_log(folder)
        assert "Loaded Data/Graphics/Background.png correctly." in log, log
        assert "GameFont" not in log, log  # the font link leads to the font
        assert os.path.realpath(os.path.join(folder, "Data")) == os.path.realpath(
            os.path.join(shared, "Data"))
        with open(os.path.join(shared, "Settings.ini")) as f:
            default = f.read()
        with open(os.path.join(folder, "Settings.ini")) as f:
            assert f.read() == default

        # The player's own settings survive the next run, and the game reads them.
        changed = default.replace("WindowTitle = Vornheld", "WindowTitle = My Tank")
        assert changed != default
        with open(os.path.join(folder, "Settings.ini"), "w") as f:
            f.write(changed)
        os.remove(os.path.join(folder, "gamelog.txt"))
        status, out, err = play_once(launcher, env, folder, "My Tank")
        assert status == 0, (status, err)
        assert FIRST_RUN not in out, out
        assert "Timer started" in read_log(folder)
        with open(os.path.join(folder, "Settings.ini")) as f:
            assert f.read() == changed
    finally:
        shutil.rmtree(root, ignore_errors=True)
        shutil.rmtree(home, ignore_errors=True)


def launcher_without_display(launcher, env, args=()):
    env = dict(env)
    env.pop("DISPLAY", None)
    return run([launcher] + list(args), env=env, timeout=30)


def test_launcher_folder_choice_and_failures():
    root, home, launcher, base = unpacked_player("vornheld_home_")
    try:
        # --version answers without a folder being made.
        r = launcher_without_display(launcher, base, ["--version"])
        assert r.returncode == 0 and VERSION in r.stdout, (r.returncode, r.stdout, r.stderr)
        assert not os.path.exists(os.path.join(home, ".local")), os.listdir(home)

        # Refusals come before the folder: nothing is made or announced, and the usage
        # with the complaint, like --help, names the folder the game runs in.
        folder = os.path.join(home, ".local", "share", "vornheld")
        for args in (["--no-such-option"], ["--nosound", "extra"], ["--seed"], ["--seed", "x"]):
            r = launcher_without_display(launcher, base, args)
            assert r.returncode == 2 and "vornheld: " in r.stderr, (args, r.returncode, r.stderr)
            assert FIRST_RUN not in r.stdout and FIRST_RUN not in r.stderr, (args, r.stdout)
            assert not os.path.exists(os.path.join(home, ".local")), (args, os.listdir(home))
            assert "\n  " + folder + "\n" in r.stderr, (args, r.stderr)
        r = launcher_without_display(launcher, base, ["--help"])
        assert r.returncode == 0, (r.returncode, r.stderr)
        assert "\n  " + folder + "\n" in r.stdout and "current folder" not in r.stdout, r.stdout
        assert not os.path.exists(os.path.join(home, ".local")), os.listdir(home)

        # A data folder to check is named from where the player stands, and no folder
        # is made for it; without one, the Data of the player's folder is checked.
        shared_data = os.path.join(root, "usr", "share", "games", "vornheld", "Data")
        here = tempfile.mkdtemp(prefix="vornheld_mods_")
        try:
            os.symlink(shared_data, os.path.join(here, "My Data"))
            r = run([launcher, "--check-data", "My Data"], cwd=here,
                    env={k: v for k, v in base.items() if k != "DISPLAY"}, timeout=60)
            assert r.returncode == 0 and r.stdout.endswith(" 0 problems\n"), \
                (r.returncode, r.stdout, r.stderr)
            assert not os.path.exists(os.path.join(home, ".local")), os.listdir(home)
        finally:
            shutil.rmtree(here, ignore_errors=True)
        r = launcher_without_display(launcher, base, ["--check-data"])
        assert r.returncode == 0 and r.stdout.endswith(" 0 problems\n"), \
            (r.returncode, r.stdout, r.stderr)
        assert not os.path.exists(os.path.join(home, ".local")), os.listdir(home)

        # An unknown option reaches the game, which refuses it.
        r = launcher_without_display(launcher, base, ["--no-such-option"])
        assert r.returncode == 2 and "--no-such-option" in r.stderr, (r.returncode, r.stderr)

        # XDG_DATA_HOME with spaces is used as it is, and the options reach the game.
        xdg = os.path.join(home, "my data home")
        status, out, err = play_once(launcher, dict(base, XDG_DATA_HOME=xdg),
                                     os.path.join(xdg, "vornheld"), "Vornheld", ["--nosound"])
        assert status == 0, (status, err)
        assert FIRST_RUN + os.path.join(xdg, "vornheld") in out, out
        assert "Sound is off (--nosound)" in read_log(os.path.join(xdg, "vornheld"))

        # A folder that cannot be made: a clear message, exit 1, no game.
        blocker = os.path.join(home, "not a folder")
        with open(blocker, "w") as f:
            f.write("x")
        r = launcher_without_display(launcher, dict(base, XDG_DATA_HOME=blocker))
        assert r.returncode == 1, (r.returncode, r.stdout, r.stderr)
        assert "cannot create" in r.stderr and blocker in r.stderr, r.stderr
        assert "gamelog" not in r.stdout

        # Neither HOME nor XDG_DATA_HOME: said plainly.
        no_home = {k: v for k, v in base.items() if k != "HOME"}
        no_home["XDG_DATA_HOME"] = "relative/path"
        r = launcher_without_display(launcher, no_home)
        assert r.returncode == 1 and "HOME" in r.stderr, (r.returncode, r.stderr)
    finally:
        shutil.rmtree(root, ignore_errors=True)
        shutil.rmtree(home, ignore_errors=True)


def test_launcher_finds_files_named_from_where_the_player_stands():
    """A replay attached to a bug report, saved in the player's downloads and named from
    there: the game runs in the player's folder, yet finds it."""
    root, home, launcher, base = unpacked_player("vornheld_paths_")
    downloads = tempfile.mkdtemp(prefix="vornheld downloads ")
    try:
        folder = os.path.join(home, ".local", "share", "vornheld")
        os.makedirs(os.path.join(downloads, "bug 12"))
        shutil.copy(os.path.join(HERE, "..", "replays", "machine_gun.replay"),
                    os.path.join(downloads, "bug 12", "round.replay"))
        quiet = {k: v for k, v in base.items() if k != "DISPLAY"}
        for name in ("bug 12/round.replay", "./bug 12/../bug 12/round.replay"):
            r = run([launcher, "--verify-replay", name], cwd=downloads, env=quiet, timeout=120)
            assert r.returncode == 0 and r.stdout.endswith(": matches\n"), \
                (name, r.returncode, r.stdout, r.stderr)
        # A file that is not there is named as where the player looked for it.
        r = run([launcher, "--verify-replay", "gone.replay"], cwd=downloads, env=quiet)
        assert r.returncode == 2, (r.returncode, r.stdout, r.stderr)
        assert r.stdout.startswith(os.path.join(downloads, "gone.replay") + ": cannot be read"), \
            r.stdout
        # An absolute name stays as it is; the seed after --seed is no file.
        absolute = os.path.join(downloads, "bug 12", "round.replay")
        r = run([launcher, "--seed", "5", "--verify-replay", absolute], cwd="/", env=quiet,
                timeout=120)
        assert r.returncode == 0 and r.stdout.startswith(absolute + ": "), (r.stdout, r.stderr)

        # Watched in the window: the game logs into the player's folder as ever.
        overrides = dict(base)
        overrides.update({var: None for var in os.environ if var not in base})
        overrides.pop("DISPLAY", None)
        with Game(settings=False, data_dir=False, program=launcher, log_dir=folder,
                  env=overrides, start=False) as g:
            shutil.copy(absolute, os.path.join(g.workdir, "sent.replay"))
            g.args = ["--nosound", "--replay", "sent.replay"]
            g.start()
            g.wait_log("Watching a replay of ", timeout=30)
            g.wait_window()
            g.focus()
            assert g.quit_with_escape(10) == 0, g.stderr()
            assert "cannot be read" not in g.stderr(), g.stderr()
    finally:
        shutil.rmtree(root, ignore_errors=True)
        shutil.rmtree(home, ignore_errors=True)
        shutil.rmtree(downloads, ignore_errors=True)


def pause_in_the_menu(g):
    g.ready()
    g.mousemove(800, 300)
    g.hold_until_logged("p", "Paused at score")


def test_launcher_starts_beside_a_settings_link_to_a_missing_file():
    """A Settings.ini kept elsewhere by a link whose file is not made yet: the game starts
    on its defaults, and the first change made on the Options screen makes the file the
    link names; the link stays."""
    root, home, launcher, base = unpacked_player("vornheld_link_")
    try:
        folder = os.path.join(home, ".local", "share", "vornheld")
        os.makedirs(folder)
        os.makedirs(os.path.join(home, "dotfiles"))
        target = os.path.join(home, "dotfiles", "vornheld.ini")
        os.symlink(target, os.path.join(folder, "Settings.ini"))
        overrides = dict(base)
        overrides.update({var: None for var in os.environ if var not in base})
        overrides.pop("DISPLAY", None)
        # The defaults: "Application" as the title (and the vsync Xvfb refuses, left to
        # the driver without a box).
        with Game(settings=False, data_dir=False, program=launcher, log_dir=folder,
                  title="Application", env=overrides, args=["--nosound"],
                  seed=ROUND_SEED) as g:
            end = time.time() + 20
            while g.running() and time.time() < end and not g.log_lines():
                time.sleep(0.05)
            assert g.running(), (g.proc.returncode, g.stdout(), g.stderr())
            pause_in_the_menu(g)
            g.key("Down", hold=0.3)
            g.hold_until_logged("Return", "Menu: Options")
            g.hold_until_logged("Left", "Settings.ini: Audio/MusicVolume = 0.9")
            assert g.quit_with_escape(10) == 0, g.stderr()
            assert "cp:" not in g.stderr(), g.stderr()
        assert os.readlink(os.path.join(folder, "Settings.ini")) == target
        with open(target) as f:
            assert re.search(r"^MusicVolume = 0\.9$", f.read(), re.M), target
    finally:
        shutil.rmtree(root, ignore_errors=True)
        shutil.rmtree(home, ignore_errors=True)


def test_checks_on_a_first_run_print_their_line_and_make_no_folder():
    """--verify-replay and --check-data answer in one line (the check: one a problem and
    the count) and leave both the player's folder and the one they are typed in as they
    were; only play makes the player's folder."""
    root, home, launcher, base = unpacked_player("vornheld_first_")
    here = tempfile.mkdtemp(prefix="vornheld_here_")
    try:
        quiet = {k: v for k, v in base.items() if k != "DISPLAY"}
        shutil.copy(os.path.join(HERE, "..", "replays", "machine_gun.replay"),
                    os.path.join(here, "round.replay"))
        for args, ending in ((["--verify-replay", "round.replay"], ": matches\n"),
                             (["--check-data"], " 0 problems\n")):
            r = run([launcher] + args, cwd=here, env=quiet, timeout=120)
            assert r.returncode == 0, (args, r.returncode, r.stdout, r.stderr)
            assert len(r.stdout.splitlines()) == 1 and r.stdout.endswith(ending), (args, r.stdout)
            assert not os.path.exists(os.path.join(home, ".local")), (args, os.listdir(home))
            assert os.listdir(here) == ["round.replay"], (args, os.listdir(here))

        # A Data folder of the player's own is what the check looks at without a folder
        # named: here an empty one, every file missing.
        folder = os.path.join(home, ".local", "share", "vornheld")
        os.makedirs(os.path.join(folder, "Data"))
        r = run([launcher, "--check-data"], cwd=here, env=quiet, timeout=120)
        assert r.returncode == 1 and "Data/Graphics/Background.png" in r.stdout, \
            (r.returncode, r.stdout, r.stderr)
        assert os.listdir(folder) == ["Data"], os.listdir(folder)
    finally:
        shutil.rmtree(root, ignore_errors=True)
        shutil.rmtree(home, ignore_errors=True)
        shutil.rmtree(here, ignore_errors=True)


def test_launcher_in_folders_whose_names_end_in_a_newline():
    """The folder the player stands in, and the installed game's own, each named with a
    newline at the end: neither name loses it."""
    root, home, launcher, base = unpacked_player("vornheld_nl_")
    here = tempfile.mkdtemp(prefix="vornheld_here_", suffix="\n")
    try:
        quiet = {k: v for k, v in base.items() if k != "DISPLAY"}
        shutil.copy(os.path.join(HERE, "..", "replays", "machine_gun.replay"),
                    os.path.join(here, "round.replay"))
        r = run([launcher, "--verify-replay", "round.replay"], cwd=here, env=quiet, timeout=120)
        assert r.returncode == 0 and r.stdout.startswith(os.path.join(here, "round.replay: ")), \
            (r.returncode, r.stdout, r.stderr)

        # The prefix moved: /usr becomes "/usr\n".
        os.rename(os.path.join(root, "usr"), os.path.join(root, "usr\n"))
        launcher = os.path.join(root, "usr\n", "games", "vornheld")
        r = run([launcher, "--version"], cwd=here, env=quiet)
        assert r.returncode == 0 and VERSION in r.stdout, (r.returncode, r.stdout, r.stderr)
        r = run([launcher, "--check-data"], cwd=here, env=quiet, timeout=120)
        assert r.returncode == 0 and r.stdout.endswith(" 0 problems\n"), \
            (r.returncode, r.stdout, r.stderr)
    finally:
        for path in (root, home, here):
            shutil.rmtree(path, ignore_errors=True)


def test_an_install_under_another_prefix_speaks_the_desktops_language():
    """cmake --install under a prefix of its own: the game finds the catalogs it put there."""
    root = tempfile.mkdtemp(prefix="vornheld prefix ")
    home = tempfile.mkdtemp(prefix="vornheld_de_")
    try:
        install_into(root)
        env = {k: v for k, v in os.environ.items()
               if not k.startswith("XDG_") and k not in ("LANGUAGE", "LC_ALL", "LC_MESSAGES")}
        env.update(HOME=home, LANG="de_DE.UTF-8")
        overrides = dict(env)
        overrides.update({var: None for var in os.environ if var not in env})
        overrides.pop("DISPLAY", None)
        folder = os.path.join(home, ".local", "share", "vornheld")
        with Game(settings=False, data_dir=False, program=os.path.join(root, "games", "vornheld"),
                  log_dir=folder, env=overrides, args=["--nosound"], seed=ROUND_SEED) as g:
            assert g.wait_log("Language: ", timeout=20) == "Language: de", g.log_lines()
            pause_in_the_menu(g)
            rows = g.wait_log("Menu rows shown: ", timeout=10)
            assert translation("de", "Resume") in rows, rows
            assert g.quit_with_escape(10) == 0, g.stderr()
    finally:
        shutil.rmtree(root, ignore_errors=True)
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    if sys.argv[1:] == ["--debs"]:
        debs = package_files()
        if debs is None:
            print("SKIP: no vornheld and vornheld-data %s .deb files in %s; "
                  "bash scripts/package.sh builds them" % (VERSION, os.path.join(BUILD_DIR, "package")))
            sys.exit(SKIPPED)
        def with_debs(test):
            def bound():
                test(debs)
            bound.__name__ = test.__name__
            return bound
        run_tests([with_debs(test_packages_pass_lintian_and_hold_their_files),
                   with_debs(test_unpacked_packages_check_their_data)])
    run_tests([
        test_install_puts_every_file_in_its_place_and_metadata_validates,
        test_debian_packages_take_every_installed_file_once,
        test_debian_changelog_and_copyright_agree_with_the_build,
        test_unpacked_package_runs_in_the_players_folder_and_keeps_its_settings,
        test_launcher_folder_choice_and_failures,
        test_launcher_finds_files_named_from_where_the_player_stands,
        test_launcher_starts_beside_a_settings_link_to_a_missing_file,
        test_checks_on_a_first_run_print_their_line_and_make_no_folder,
        test_launcher_in_folders_whose_names_end_in_a_newline,
        test_an_install_under_another_prefix_speaks_the_desktops_language,
    ])
