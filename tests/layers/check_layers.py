"""The layers of the game's source folders hold.

The build passes its own list of layers, bottom to top (cmake/layers.cmake):
    check_layers.py SOURCE_DIR core resources ... app
A file may include headers of its own folder and of the folders below it, never
of one above; and no two source units include each other round a circle (a unit
is a .h with its .cpp), within a folder or across them. Run without a list it
checks itself on a small planted tree.

A header with no .cpp of its own name is fine when it only holds types,
constants and inline functions. When its functions are defined in exactly one
.cpp of another name, that .cpp and the header are one unit under two names, and
the circle check counts them as one. When they are defined in two .cpp files or
more, the header ties those files into one unit that no include shows, so a
circle through it could not be seen: that is a fault, and the header must be
split. Functions are found by a plain reading, not a compiler: a declaration is
a top-level `type name(...);` of the header, not inline, static, constexpr, a
template or a typedef; a definition is a top-level `type name(...) {` of a
.cpp, not static, not a member (`A::name`) and not in an unnamed namespace.
"""
import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
# What the function reading must not see: comments, literals, preprocessor lines.
NOISE = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'|'
                   r'^[ \t]*#(?:\\\n|[^\n])*', re.S | re.M)
# A function's name where a statement's head has a type before it and no '=' or '('.
FUNCTION_HEAD = re.compile(r'^(?P<before>[^=(]*?)(?P<name>\b[A-Za-z_]\w*)\s*\(')
NOT_LINKED = {"inline", "static", "constexpr", "consteval", "typedef", "using", "template", "friend"}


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


def code_of(path):
    """The file's text with comments, literals and preprocessor lines blanked out."""
    with open(path, encoding="utf-8", errors="replace") as f:
        return NOISE.sub(lambda m: '""' if m.group().startswith('"') else " ", f.read())


def top_level_statements(code):
    """(head, end) of each statement outside any braces, end being ';' or '{'.

    A named namespace or an extern "C" block is see-through; an unnamed
    namespace is skipped whole, as nothing in it is seen from another file."""
    found, opened, head = [], [], []
    for c in code:
        depth = opened.count("block")
        if c == "{":
            text = " ".join("".join(head).split())
            if depth == 0:
                found.append((text, "{"))
            named = re.fullmatch(r'(namespace\s+[\w:]+|extern\s*""\s*)', text)
            opened.append("open" if depth == 0 and named else "block")
            head = []
        elif c == "}":
            if opened:
                opened.pop()
            head = []
        elif c == ";":
            if depth == 0:
                found.append((" ".join("".join(head).split()), ";"))
            head = []
        else:
            head.append(c)
    return found


def function_name(head):
    """The unqualified name a statement head declares or defines, or None."""
    m = FUNCTION_HEAD.match(head)
    if not m or not m.group("before").strip() or m.group("before").rstrip().endswith("::"):
        return None
    if NOT_LINKED & set(re.findall(r"\w+", m.group("before"))):
        return None
    return m.group("name")


def declared_functions(code):
    """Names of the functions a header declares to be defined elsewhere."""
    return {n for head, end in top_level_statements(code) if end == ";"
            for n in [function_name(head)] if n}


def defined_functions(code):
    """Names of the free functions a .cpp defines for other files to call."""
    return {n for head, end in top_level_statements(code)
            if end == "{" and re.search(r"\)[\w\s]*(->[^{]*)?$", head)
            for n in [function_name(head)] if n}


def header_definers(root, layers):
    """Each header with no .cpp of its own name -> the .cpp files defining its functions."""
    files = list(source_files(root, layers))
    present = {f"{layer}/{name}" for layer, name, _ in files}
    defined = {f"{layer}/{name}": defined_functions(code_of(path))
               for layer, name, path in files if name.endswith(".cpp")}
    definers = {}
    for layer, name, path in files:
        header = f"{layer}/{name}"
        if name.endswith(".h") and header[:-2] + ".cpp" not in present:
            declared = declared_functions(code_of(path))
            definers[header] = sorted(cpp for cpp, names in defined.items() if names & declared)
    return definers


def shared_headers(root, layers):
    """Every header without its own .cpp whose functions two .cpp files or more define."""
    return [f"{header} has no {os.path.basename(header)[:-2]}.cpp, and its functions are "
            f"defined in {len(cpps)} units: {', '.join(cpps)}"
            for header, cpps in sorted(header_definers(root, layers).items()) if len(cpps) > 1]


def unit_cycles(root, layers):
    """Circles in the graph of units: 'a/x' uses 'b/y' when x.h or x.cpp includes b/y.h.

    A header with no .cpp of its own whose functions one .cpp defines is that .cpp's unit."""
    alias = {header[:-2]: cpps[0][:-4]
             for header, cpps in header_definers(root, layers).items() if len(cpps) == 1}
    graph = {}
    for layer, name, path in source_files(root, layers):
        unit = f"{layer}/{os.path.splitext(name)[0]}"
        unit = alias.get(unit, unit)
        deps = graph.setdefault(unit, set())
        for inc in includes_of(path):
            if inc.endswith(".h") and inc.split("/")[0] in layers:
                target = alias.get(inc[:-2], inc[:-2])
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
            upward_includes(root, layers) + [f"circle: {c}" for c in unit_cycles(root, layers)] +
            shared_headers(root, layers))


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

    # Headers without a .cpp of their own: (what it plants, all that check must report).
    api = '#include "low/api.h"\n'
    bait = "".join(f"void {name}(int) {{}}\n" for name in
                   ["hidden", "named", "step", "size", "twice", "half", "local", "hook", "handler",
                    "biggest", "LOG_SECTION", "boot", "x"])
    cases = [
        ("two .cpp files define one header's functions",
         {"low/shared.h": "void start();\nint count(int n);\n",
          "low/one.cpp": '#include "low/shared.h"\nvoid start() {\n}\n',
          "low/two.cpp": '#include "low/shared.h"\nconst char* brace = "{"; // }\n'
                         'namespace game {\nint count(int n)\n{\n    return n;\n}\n}\n'},
         ["low/shared.h has no shared.cpp, and its functions are defined in 2 units: "
          "low/one.cpp, low/two.cpp"]),
        ("a header with its own .cpp",
         {"low/own.h": "void start();\nvoid stop();\n",
          "low/own.cpp": "void start() {}\n", "low/other.cpp": "void stop() {}\n"}, []),
        ("only types, constants, inline and static functions, members, pointers, macros",
         {"low/types.h": "// void hidden();\nconst char* const NAME = \"void named();\";\n"
                         "struct Thing {\n    void step();\n    int size() const { return 1; }\n};\n"
                         "inline int twice(int x);\ninline int twice(int x) { return 2 * x; }\n"
                         "constexpr int half(int x);\nstatic int local();\nextern void (*hook)();\n"
                         "typedef void handler(int);\ntemplate <typename T> T biggest(T a, T b);\n"
                         "LOG_SECTION(boot);\n#define DECLARE(x) void x();\n",
          # Each name above defined twice over: one read as declared would be a finding.
          "low/p.cpp": bait, "low/q.cpp": bait}, []),
        ("a header whose functions one .cpp defines",
         {"low/api.h": "void start();\nint count(int n);\n",
          "low/impl.cpp": api + "void start() {}\nint count(int n) { return n; }\n",
          "low/user.cpp": api + "static void start() {}\nnamespace {\nint count(int n) { return n; }\n}\n"
                          "void Other::start() {}\n"}, []),
        ("a circle closed through a header that one .cpp defines",
         {"low/api.h": "void start();\n", "low/impl.cpp": '#include "low/b.h"\nvoid start() {}\n',
          "low/b.h": "", "low/b.cpp": api}, ["circle: low/b -> low/impl -> low/b"]),
    ]
    for what, files, expected in cases:
        found = check(plant({**files, "high/top.h": ""}), layers)
        assert found == expected, (what, found)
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
