"""The World holds the round and nothing of the window.

    check_round_state.py SOURCE_DIR

A replay steps a World and checksums it; a picture, a sprite or a font in it
would be state the replay does not own. So world/world.h, and every header of
the game it includes on the way down, includes no Allegro header, and the World's
header names no type of the drawing (ALLEGRO_*, GSprite, GBitmap, GFont).
Run without a folder it checks itself on a small planted tree.
"""
import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s+([<"])([^>"]+)[>"]', re.M)
COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)
DRAWING_TYPE = re.compile(r'\b(ALLEGRO_\w+|GSprite|GBitmap|GFont)\b')
WORLD_HEADER = "world/world.h"


def read(root, header):
    with open(os.path.join(root, header), encoding="utf-8", errors="replace") as f:
        return f.read()


def faults(root):
    found, seen, todo = [], set(), [WORLD_HEADER]
    while todo:
        header = todo.pop()
        if header in seen:
            continue
        seen.add(header)
        text = read(root, header)
        for kind, inc in INCLUDE.findall(text):
            if inc.startswith("allegro5/"):
                found.append(f"{header} includes <{inc}>")
            elif kind == '"' and os.path.isfile(os.path.join(root, inc)):
                todo.append(inc)
    code = COMMENT.sub(" ", read(root, WORLD_HEADER))
    for name in sorted(set(DRAWING_TYPE.findall(code))):
        found.append(f"{WORLD_HEADER} names {name}")
    return found


def self_check():
    def plant(files):
        root = tempfile.mkdtemp()
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write(text)
        return root

    clean = {WORLD_HEADER: '#include "core/random.h"\n#include <deque>\n'
                           '// a GSprite is drawn, never kept here\nstruct World { int score; };\n',
             "core/random.h": "struct Rng {};\n"}
    assert faults(plant(clean)) == [], faults(plant(clean))
    direct = dict(clean, **{WORLD_HEADER: "#include <allegro5/allegro.h>\nstruct World {};\n"})
    assert faults(plant(direct)) == ["world/world.h includes <allegro5/allegro.h>"]
    below = dict(clean, **{"core/random.h": "#include <allegro5/allegro_font.h>\n"})
    assert faults(plant(below)) == ["core/random.h includes <allegro5/allegro_font.h>"]
    named = dict(clean, **{WORLD_HEADER: "class GSprite;\nstruct World { GSprite* s; ALLEGRO_BITMAP* b; };\n"})
    assert faults(plant(named)) == ["world/world.h names ALLEGRO_BITMAP",
                                    "world/world.h names GSprite"], faults(plant(named))


def main():
    self_check()
    if len(sys.argv) < 2:
        print("self-check passed")
        return 0
    found = faults(sys.argv[1])
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
