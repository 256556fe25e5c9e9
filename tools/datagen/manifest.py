"""The data files the game uses: the game's own list, resources/data_manifest.txt, which
the build compiles into the game. The generator checks what it writes against it and
the data tests take their file lists from it."""
import os
import re

MANIFEST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources",
                        "data_manifest.txt")
KINDS = ("picture", "animations", "sound", "tune", "font")
RANGE = re.compile(r"^([^\[\]]*)\[(\d+)-(\d+)\]([^\[\]]*)$")

# Written by the generator for people, never opened by the game.
NOT_READ_BY_THE_GAME = ("Fonts/GameFont-LICENSE.txt",)


class Entry:
    def __init__(self, kind, path, plays):
        self.kind = kind
        self.path = path      # as the game names it: "Data/..."
        self.plays = plays    # an animation set: the names the game asks for

    @property
    def relative(self):
        """The path inside the Data folder."""
        return self.path[len("Data/"):]


def expand(path):
    m = RANGE.match(path)
    if not m:
        if "[" in path or "]" in path:
            raise ValueError("a range is written [first-last]: %s" % path)
        return [path]
    first, last = int(m.group(2)), int(m.group(3))
    if first > last:
        raise ValueError("a range runs upward: %s" % path)
    return ["%s%d%s" % (m.group(1), n, m.group(4)) for n in range(first, last + 1)]


def raw_lines(path=MANIFEST):
    """(kind, path as written, plays) of each line, ranges not spelled out."""
    out = []
    with open(path) as f:
        for number, line in enumerate(f, 1):
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            if words[0] not in KINDS or len(words) < 2 or not words[1].startswith("Data/"):
                raise ValueError("%s line %d cannot be read: %r" % (path, number, line))
            if len(words) > 2 and words[0] != "animations":
                raise ValueError("%s line %d: only an animation set names animations"
                                 % (path, number))
            out.append((words[0], words[1], words[2:]))
    return out


def entries(path=MANIFEST):
    result, seen = [], set()
    for kind, written, plays in raw_lines(path):
        for p in expand(written):
            if p in seen:
                raise ValueError("%s is listed twice in %s" % (p, path))
            seen.add(p)
            result.append(Entry(kind, p, plays))
    return result


def of_kind(*kinds):
    return [e for e in entries() if e.kind in kinds]


def check_output(data_dir, kinds=KINDS):
    """What is wrong with a generated Data folder: a file of the given kinds that the
    game uses and that is missing, an animation the game plays that a set lacks; and,
    when every kind was written, a file the game never reads."""
    problems = []
    sets = []
    for e in entries():
        if e.kind == "animations":
            sets.append(e.relative)
        if e.kind not in kinds:
            continue
        full = os.path.join(data_dir, e.relative)
        if e.kind == "animations":
            described = os.path.join(full, "animations.txt")
            if not os.path.isfile(described):
                problems.append("%s is missing" % described)
                continue
            with open(described) as f:
                names = {line.split()[0] for line in f
                         if line.strip() and not line.startswith("#")}
            problems += ["%s has no animation %r, which the game plays" % (described, n)
                         for n in e.plays if n not in names]
        elif not os.path.isfile(full):
            problems.append("%s is missing" % full)
    if set(kinds) != set(KINDS):
        return problems
    known = {e.relative for e in entries()} | set(NOT_READ_BY_THE_GAME)
    for folder, _, files in os.walk(data_dir):
        for name in files:
            rel = os.path.relpath(os.path.join(folder, name), data_dir).replace(os.sep, "/")
            if rel not in known and not any(rel.startswith(s + "/") for s in sets):
                problems.append("%s is written but the game never reads it"
                                % os.path.join(data_dir, rel))
    return problems
