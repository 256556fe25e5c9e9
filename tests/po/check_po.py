"""The translations are whole and match the code.

    check_po.py SOURCE_DIR
The template po/vornheld.pot holds exactly the texts the code marks (tests/po/extract.sh
writes what the code marks now); every po/<code>.po holds exactly the template's texts,
each translated, none fuzzy, and msgfmt --check passes on it. scripts/update-pot.sh
brings the template and the catalogs up to the code.
"""
import os
import re
import subprocess
import sys
import tempfile


def entries(path):
    """The msgids of a catalog, the header left out."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    found = set()
    for block in re.split(r"\n\s*\n", text):
        lines = [l for l in block.splitlines() if not l.startswith("#~")]
        msgid, reading = None, False
        for line in lines:
            if line.startswith("msgid "):
                msgid, reading = line[6:].strip()[1:-1], True
            elif reading and line.startswith('"'):
                msgid += line.strip()[1:-1]
            else:
                reading = False
        if msgid:  # the header's msgid is empty
            found.add(msgid)
    return found


def fuzzy_entries(path):
    with open(path, encoding="utf-8") as f:
        blocks = re.split(r"\n\s*\n", f.read())
    return [b for b in blocks if re.search(r"^#,.*\bfuzzy\b", b, re.M)]


def main(source):
    problems = []
    po_dir = os.path.join(source, "po")
    template = os.path.join(po_dir, "vornheld.pot")
    with tempfile.TemporaryDirectory() as tmp:
        current = os.path.join(tmp, "now.pot")
        subprocess.run(["bash", os.path.join(source, "tests", "po", "extract.sh"), current],
                       check=True)
        marked = entries(current)
    kept = entries(template)
    for text in sorted(marked - kept):
        problems.append("the code marks %r, which po/vornheld.pot lacks" % text)
    for text in sorted(kept - marked):
        problems.append("po/vornheld.pot holds %r, which the code no longer marks" % text)
    catalogs = sorted(n for n in os.listdir(po_dir) if n.endswith(".po"))
    if not catalogs:
        problems.append("po/ holds no translation")
    for name in catalogs:
        path = os.path.join(po_dir, name)
        ids = entries(path)
        for text in sorted(kept - ids):
            problems.append("%s lacks %r" % (name, text))
        for text in sorted(ids - kept):
            problems.append("%s holds %r, which the template does not" % (name, text))
        run = subprocess.run(["msgfmt", "--check", "--statistics", "-o", os.devnull, path],
                             capture_output=True, text=True)
        report = (run.stdout + run.stderr).strip()
        if run.returncode != 0:
            problems.append("%s: msgfmt --check fails: %s" % (name, report))
        elif "untranslated" in report or "fuzzy" in report:
            problems.append("%s is not whole: %s" % (name, report))
        for block in fuzzy_entries(path):
            if 'msgid ""\n' not in block:
                problems.append("%s: a fuzzy entry: %s" % (name, block.splitlines()[-2:]))
    for p in problems:
        print(p)
    print("%d catalog(s), %d text(s), %d problem(s)" % (len(catalogs), len(kept), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__),
                                                                      "..", "..")))
