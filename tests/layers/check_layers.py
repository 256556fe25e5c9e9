"""The layers of the game's source folders hold.

The build passes its own list of layers, bottom to top (cmake/layers.cmake):
    check_layers.py SOURCE_DIR core resources ... app
A file may include headers of its own folder and of the folders below it, never
of one above; and no two source units include each other round a circle (a unit
is a .h with its .cpp), within a folder or across them. Run without a list it
checks itself on a small planted tree.
"""
import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def includes_of(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return INCLUDE.findall(f.read())


def source_files(root, layers):
    for layer in layers:
        folder = os.path.join(root, layer)
        for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
            if name.endswith((".h", ".cpp")):
                yield layer, name, os.path.join(folder, name)


def upward_includes(root, layers):
    """Every include of a header from a layer above the including file's own."""
    rank = {layer: i for i, layer in enumerate(layers)}
    found = []
    for layer, name, path in source_files(root, layers):
        for inc in includes_of(path):
            folder = inc.split("/")[0] if "/" in inc else None
            if folder in rank and rank[folder] > rank[layer]:
                found.append(f"{layer}/{name} includes {inc} ({folder} is above {layer})")
    return found


def unit_cycles(root, layers):
    """Circles in the graph of units: 'a/x' uses 'b/y' when x.h or x.cpp includes b/y.h."""
    graph = {}
    for layer, name, path in source_files(root, layers):
        unit = f"{layer}/{os.path.splitext(name)[0]}"
        deps = graph.setdefault(unit, set())
        for inc in includes_of(path):
            if inc.endswith(".h") and inc.split("/")[0] in layers:
                target = inc[:-2]
                if target != unit:
                    deps.add(target)
    cycles, state = [], {}

    def visit(unit, trail):
        state[unit] = "open"
        for dep in sorted(graph.get(unit, ())):
            if state.get(dep) == "open":
                cycles.append(" -> ".join(trail[trail.index(dep):] + [dep]))
            elif dep not in state:
                visit(dep, trail + [dep])
        state[unit] = "done"

    for unit in sorted(graph):
        if unit not in state:
            visit(unit, [unit])
    return cycles


def check(root, layers):
    missing = [layer for layer in layers if not os.path.isdir(os.path.join(root, layer))]
    return ([f"no folder {m}/ for a declared layer" for m in missing] +
            upward_includes(root, layers) + [f"circle: {c}" for c in unit_cycles(root, layers)])


def self_check():
    """The checks must see a planted fault, or they prove nothing."""
    def plant(files):
        root = tempfile.mkdtemp(prefix="layers_")
        for rel, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w") as f:
                f.write(text)
        return root
    layers = ["low", "high"]
    clean = plant({"low/a.h": "", "low/a.cpp": '#include "low/a.h"\n',
                   "high/b.h": '#include "low/a.h"\n', "high/b.cpp": '#include "high/b.h"\n'})
    assert check(clean, layers) == [], check(clean, layers)
    upward = plant({"low/a.h": "", "low/a.cpp": '#include "low/a.h"\n#include "high/b.h"\n',
                    "high/b.h": ""})
    assert any("low/a.cpp includes high/b.h" in p for p in check(upward, layers)), check(upward, layers)
    circle = plant({"low/a.h": "", "low/a.cpp": '#include "low/b.h"\n',
                    "low/b.h": "", "low/b.cpp": '#include "low/a.h"\n', "high/c.h": ""})
    assert any(p.startswith("circle:") for p in check(circle, layers)), check(circle, layers)
    print("layer check finds planted faults")


def main():
    self_check()
    if len(sys.argv) < 3:
        return 0
    root, layers = sys.argv[1], sys.argv[2:]
    problems = check(root, layers)
    for p in problems:
        print(p)
    print(f"{len(problems)} problem(s) in layers {' < '.join(layers)}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
