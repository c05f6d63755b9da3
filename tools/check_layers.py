#!/usr/bin/env python3
"""Checks that the build's layers are used in one direction.

The order is cmake/layers.txt: one line per layer, lowest first, folders on
one line side by side. A source or header may include only its own folder and
folders on earlier lines, a CMake target may link only targets of those
folders, and the engine never includes a game folder. Every break is printed
as "file:line: what" and the exit status is 1; a clean tree exits 0.

    tools/check_layers.py [--root DIR]
"""

import argparse
import os
import re
import sys

LAYERS_FILE = os.path.join("cmake", "layers.txt")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
CMAKE_CALL = re.compile(r"\b(qm_add_library|add_library|add_executable|target_link_libraries)\s*\(([^)]*)\)", re.S)
CMAKE_KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE", "DEPS", "STATIC", "SHARED", "OBJECT", "ALIAS", "IMPORTED"}


def read_layers(root):
    """Folder -> (rank, line number) from the layers file."""
    ranks = {}
    path = os.path.join(root, LAYERS_FILE)
    with open(path, encoding="utf-8") as f:
        rank = 0
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            for folder in line.split():
                if folder in ranks:
                    raise SystemExit(f"{LAYERS_FILE}:{number}: {folder} is listed twice")
                ranks[folder] = rank
            rank += 1
    return ranks


def owner(path, ranks):
    """The longest listed folder holding `path` (a path relative to the root), or None."""
    parts = path.replace(os.sep, "/").split("/")[:-1]
    for n in range(len(parts), 0, -1):
        folder = "/".join(parts[:n])
        if folder in ranks:
            return folder
    return None


def is_engine(folder):
    return folder == "engine" or folder.startswith("engine/")


def layer_files(root, ranks):
    """Every source and header under a listed folder, relative to the root."""
    seen = set()
    for folder in sorted(ranks):
        base = os.path.join(root, folder)
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames.sort()
            for name in sorted(filenames):
                rel = os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")
                if rel not in seen and (name.endswith(SOURCE_SUFFIXES) or name == "CMakeLists.txt"):
                    seen.add(rel)
                    yield rel


def allowed(user, used, ranks):
    return used == user or ranks[used] < ranks[user]


def why_not(user, used, ranks):
    if is_engine(user) and not is_engine(used):
        return "the engine never includes a game folder"
    if ranks[used] == ranks[user]:
        return f"{used} sits beside {user}, not below it"
    return f"{used} is above {user}"


def check_includes(root, rel, ranks, tops, problems):
    user = owner(rel, ranks)
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            included = m.group(1)
            if "/" not in included or included.split("/", 1)[0] not in tops:
                continue  # a file beside it, or a library of the system
            used = owner(included, ranks)
            if used is None:
                problems.append(f'{rel}:{number}: includes "{included}", which is in no layer of {LAYERS_FILE}')
            elif not allowed(user, used, ranks):
                problems.append(f'{rel}:{number}: includes "{included}": {why_not(user, used, ranks)}')


def cmake_calls(text):
    text = re.sub(r"#[^\n]*", "", text)
    for m in CMAKE_CALL.finditer(text):
        args = m.group(2).split()
        line = text.count("\n", 0, m.start()) + 1
        yield m.group(1), args, line


def check_links(root, cmake_lists, ranks, problems):
    targets = {}  # target -> folder
    links = []    # (file, line, target, dependency)
    for rel in cmake_lists:
        with open(os.path.join(root, rel), encoding="utf-8") as f:
            text = f.read()
        folder = owner(rel, ranks)
        for command, args, line in cmake_calls(text):
            if not args:
                continue
            name = args[0]
            if command in ("qm_add_library", "add_library", "add_executable"):
                targets.setdefault(name, folder)
            deps = []
            if command == "qm_add_library" and "DEPS" in args:
                deps = args[args.index("DEPS") + 1:]
            elif command == "target_link_libraries":
                deps = args[1:]
            for dep in deps:
                if dep not in CMAKE_KEYWORDS:
                    links.append((rel, line, name, dep))
    for rel, line, name, dep in links:
        user, used = targets.get(name, owner(rel, ranks)), targets.get(dep)
        if used is None or user is None:
            continue  # a third-party target, or one made outside the layers
        if not allowed(user, used, ranks):
            problems.append(f"{rel}:{line}: {name} links {dep}: {why_not(user, used, ranks)}")


def check(root):
    ranks = read_layers(root)
    tops = {folder.split("/", 1)[0] for folder in ranks}
    problems = []
    cmake_lists = []
    for rel in layer_files(root, ranks):
        if rel.endswith("CMakeLists.txt"):
            cmake_lists.append(rel)
        else:
            check_includes(root, rel, ranks, tops, problems)
    check_links(root, cmake_lists, ranks, problems)
    return problems


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    args = parser.parse_args(argv)
    problems = check(os.path.abspath(args.root))
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} break(s) of the layer order in {LAYERS_FILE}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
