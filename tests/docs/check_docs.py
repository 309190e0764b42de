"""Checks of the documents: their links hold, and their examples run.

    check_docs.py links SOURCE_DIR
    check_docs.py examples SOURCE_DIR BUILD_DIR

links: every relative link of every Markdown document in the tree (its file,
and its #anchor: a heading of that file, named as GitHub names it), and
every mention of a document with an anchor (docs/exactness.md#nan-payloads)
in the headers, sources, scripts and the manual page, taken from the top of
the tree.

examples: runs, in order and in one scratch folder that sees the tree (each
top-level entry linked in, and `build` linked to BUILD_DIR), the blocks of
the Markdown documents that follow a line `<!-- checked by tests/docs -->`,
then the manual page's EXAMPLES in an empty folder; and the links of the
documents installed into prefix/ by the README's install command. In a block whose lines
start with `$ `, each such line is a command and the lines after it are its
output (trailing blanks aside; `...` in a line stands for any text); in
another block every line is a command. A block marked
`<!-- checked by tests/docs: NAME -->` is written to the file NAME instead.
Every command must succeed. Exported variables and the working folder carry
over from one command to the next, as in one shell.
"""

import os
import re
import shlex
import subprocess
import sys
import tempfile
from pathlib import Path

SKIPPED_DIRS = {".git", "node_modules", "venv", "dist", "out", "third_party"}
MARKER = re.compile(r"^<!-- checked by tests/docs(?:: (\S+))? -->$")
# Markdown documents first by this order, then the others by name.
FIRST = ["README.md"]


def tree_files(source, suffixes):
    for root, dirs, files in os.walk(source):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED_DIRS and not d.startswith("build"))
        for name in sorted(files):
            path = Path(root) / name
            if path.suffix in suffixes or name in suffixes:
                yield path


def markdown_documents(source):
    found = list(tree_files(source, {".md"}))
    # The fuzz corpora and test data are not documents.
    found = [p for p in found if "corpus" not in p.relative_to(source).parts]
    rank = {name: i for i, name in enumerate(FIRST)}
    return sorted(found, key=lambda p: (rank.get(str(p.relative_to(source)), len(rank)), str(p)))


def strip_code(text, spans=True):
    """The text without fenced blocks, indented blocks and (spans) code spans."""
    lines, fenced, out, previous_blank = text.split("\n"), False, [], True
    for line in lines:
        if line.startswith("```"):
            fenced = not fenced
            out.append("")
            continue
        if fenced or (line.startswith("    ") and previous_blank):
            out.append("")
            continue
        previous_blank = line.strip() == ""
        out.append(re.sub(r"`[^`]*`", "", line) if spans else line)
    return "\n".join(out)


def slug(heading):
    heading = re.sub(r"`([^`]*)`", r"\1", heading.strip().lower())
    heading = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", heading)
    return "".join(c for c in heading if c.isalnum() or c in "-_ ").replace(" ", "-")


def anchors(path):
    found, counts = set(), {}
    for line in strip_code(path.read_text(encoding="utf-8"), spans=False).split("\n"):
        match = re.match(r"^#{1,6} (.*)$", line)
        if match:
            name = slug(match.group(1))
            n = counts.get(name, 0)
            counts[name] = n + 1
            found.add(name if n == 0 else "%s-%d" % (name, n))
    found.update(re.findall(r'<a (?:id|name)="([^"]+)"', path.read_text(encoding="utf-8")))
    return found


def check_target(where, base, target, faults, cache):
    file_part, _, anchor = target.partition("#")
    path = (base / file_part).resolve() if file_part else where
    if not path.exists():
        faults.append("%s: %s: no such file" % (where, target))
        return
    if anchor:
        if path.suffix != ".md":
            faults.append("%s: %s: an anchor into a file that is not Markdown" % (where, target))
            return
        if path not in cache:
            cache[path] = anchors(path)
        if anchor not in cache[path]:
            faults.append("%s: %s: %s has no heading #%s" % (where, target, path.name, anchor))


def links(source):
    faults, cache, checked = [], {}, 0
    for path in markdown_documents(source):
        text = strip_code(path.read_text(encoding="utf-8"))
        for target in re.findall(r"\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)", text):
            if re.match(r"^[a-z][a-z0-9+.-]*:", target):
                continue  # https:, mailto:
            check_target(path, path.parent, target, faults, cache)
            checked += 1
    # Documents named with an anchor in the other files, from the top of the tree.
    others = {".h", ".c", ".cpp", ".cmake", ".in", ".py", ".pyi", ".js", ".mjs", ".ts", ".1",
              "CMakeLists.txt", "run"}
    mention = re.compile(r"((?:[A-Za-z0-9_.-]+/)*[A-Za-z0-9_.-]+\.md)#([A-Za-z0-9_-]+)")
    for path in tree_files(source, others):
        if path.resolve() == Path(__file__).resolve():
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for document, anchor in mention.findall(text):
            check_target(path, source, document.lstrip("./") + "#" + anchor, faults, cache)
            checked += 1
    for fault in faults:
        print(fault)
    print("%d links checked, %d broken" % (checked, len(faults)))
    return 1 if faults or checked == 0 else 0


def marked_blocks(path):
    """(file name or None, lines) of each block after a marker line."""
    lines, blocks, i = path.read_text(encoding="utf-8").split("\n"), [], 0
    while i < len(lines):
        match = MARKER.match(lines[i])
        i += 1
        if not match:
            continue
        while i < len(lines) and not lines[i].strip():
            i += 1
        body = []
        if i < len(lines) and lines[i].startswith("```"):
            i += 1
            while i < len(lines) and not lines[i].startswith("```"):
                body.append(lines[i])
                i += 1
        else:
            while i < len(lines) and (lines[i].startswith("    ") or not lines[i].strip()):
                body.append(lines[i][4:])
                i += 1
            while body and not body[-1].strip():
                body.pop()
        if not body:
            raise SystemExit("%s: a marker with no block after it" % path)
        blocks.append((match.group(1), body))
    return blocks


ROFF = [(r"\-", "-"), (r"\(dq", '"'), (r"\(ha", "^"), (r"\(mu", "x"), (r"\&", ""), (r"\e", "\\")]


def man_examples(path):
    """The .nf blocks of the manual page's EXAMPLES, unescaped."""
    blocks, inside, section = [], False, ""
    for line in path.read_text(encoding="utf-8").split("\n"):
        if line.startswith(".SH"):
            section = line[3:].strip().strip('"')
        elif section == "EXAMPLES" and line == ".nf":
            inside, block = True, []
        elif inside and line == ".fi":
            inside = False
            blocks.append((None, block))
        elif inside:
            for escaped, plain in ROFF:
                line = line.replace(escaped, plain)
            if "\\" in line.replace("\\\\", "") and not line.startswith("$ "):
                raise SystemExit("%s: an escape the check does not know: %s" % (path, line))
            block.append(line)
    return blocks


class Shell:
    """Commands run one by one by bash, with exports and cwd kept between them."""

    def __init__(self, folder, env):
        self.state = Path(folder) / ".shell-state"
        self.state.write_text("cd %s\n" % shlex.quote(str(folder)))
        self.env = env

    def run(self, command):
        script = ('. %s; set -eo pipefail; %s\n{ export -p; printf "cd %%q\\n" "$PWD"; } > %s'
                  % (shlex.quote(str(self.state)), command, shlex.quote(str(self.state))))
        result = subprocess.run(["bash", "-c", script], env=self.env, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True, timeout=900)
        return result.returncode, result.stdout


def matches(expected, actual):
    if len(expected) != len(actual):
        return False
    for want, got in zip(expected, actual):
        pattern = ".*".join(re.escape(part) for part in want.rstrip().split("..."))
        if not re.fullmatch(pattern, got.rstrip()):
            return False
    return True


def run_block(shell, where, name, body, folder):
    if name:
        (Path(folder) / name).write_text("\n".join(body) + "\n", encoding="utf-8")
        return 0
    faults = 0
    if any(line.startswith("$ ") for line in body):
        steps = []
        for line in body:
            if line.startswith("$ "):
                steps.append((line[2:], []))
            elif steps:
                steps[-1][1].append(line)
    else:
        steps = [(line, None) for line in body if line.strip() and not line.startswith("#")]
    for command, expected in steps:
        status, output = shell.run(command)
        lines = output.split("\n")
        if lines and lines[-1] == "":
            lines.pop()
        if status != 0:
            print("%s: exit status %d: %s\n%s" % (where, status, command, output))
            faults += 1
        elif expected is not None and not matches(expected, lines):
            print("%s: %s\n  prints:\n%s\n  the document shows:\n%s"
                  % (where, command, "\n".join(lines), "\n".join(expected)))
            faults += 1
    return faults


def examples(source, build):
    source, build = Path(source).resolve(), Path(build).resolve()
    env = dict(os.environ)
    # Debian's python3 and the tool just built, as the documents assume.
    env["PATH"] = "%s:/usr/bin:/bin:%s" % (build / "tools" / "matrix3d", env.get("PATH", ""))
    env.pop("PKG_CONFIG_PATH", None)
    faults = ran = 0
    with tempfile.TemporaryDirectory(prefix="matrix3d-docs-") as folder:
        for entry in sorted(source.iterdir()):
            if not entry.name.startswith("build") and entry.name not in (".git", "venv", "prefix"):
                os.symlink(entry, Path(folder) / entry.name)
        os.symlink(build, Path(folder) / "build")
        shell = Shell(folder, env)
        for path in markdown_documents(source):
            for name, body in marked_blocks(path):
                faults += run_block(shell, path.relative_to(source), name, body, folder)
                ran += 1
        # The README installs into prefix/: the installed documents' links hold too.
        installed = Path(folder) / "prefix" / "share" / "doc" / "Matrix3D"
        if installed.is_dir():
            faults += links(installed)
        man = source / "tools" / "matrix3d" / "matrix3d.1"
        empty = Path(folder) / "man-examples"
        empty.mkdir()
        shell = Shell(empty, env)
        for name, body in man_examples(man):
            faults += run_block(shell, man.relative_to(source), name, body, empty)
            ran += 1
    print("%d blocks run, %d faults" % (ran, faults))
    return 1 if faults or ran == 0 else 0


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "links":
        sys.exit(links(Path(sys.argv[2]).resolve()))
    if len(sys.argv) == 4 and sys.argv[1] == "examples":
        sys.exit(examples(sys.argv[2], sys.argv[3]))
    sys.exit(__doc__)
