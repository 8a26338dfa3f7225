#!/usr/bin/env python3
"""Fails when a source file includes against the layer order.

A folder may include its own files and those of any lower layer, never a folder of its own layer
or above. Only engine/sdl may include SDL's headers, and only the engine and the composition root
may include engine/sdl. Usage: check_layers.py [SRC_DIR]
"""
import pathlib
import re
import sys

# Lowest first. setup (configuration, globals, screen metrics) sits under the toolkit, which reads it.
LAYERS = [
    ["engine", "engine/sdl"],
    ["content"],
    ["setup"],
    ["toolkit"],
    ["state"],
    ["gameplay", "rewards", "social", "ads"],
    ["menus", "startup"],
    ["."],  # the composition root and main
]
RANK = {folder: level for level, folders in enumerate(LAYERS) for folder in folders}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def folder_of(relative):
    parts = relative.parts[:-1]
    if parts[:2] == ("engine", "sdl"):
        return "engine/sdl"
    return parts[0] if parts else "."


def fault(here, target, name):
    if target == here or {here, target} == {"engine", "engine/sdl"}:
        return None
    if target not in RANK:
        return f'includes "{name}" from a folder with no layer'
    if target == "engine/sdl":
        return f'only the engine and the composition root may include "{name}"'
    if RANK[target] == RANK[here]:
        return f"'{here}' may not include \"{name}\" ('{target}' is on the same layer)"
    if RANK[target] > RANK[here]:
        return f"'{here}' may not include \"{name}\" ('{target}' is above it)"
    return None


def check(src):
    faults = []
    for path in sorted(p for p in src.rglob("*") if p.suffix in (".cpp", ".hpp", ".h")):
        relative = path.relative_to(src)
        here = folder_of(relative)
        if here not in RANK:
            faults.append(f"{relative}: folder '{here}' has no layer")
            continue
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            kind, name = match.groups()
            if kind == "<":
                if name.split("/")[0].startswith("SDL") and here != "engine/sdl":
                    faults.append(f"{relative}:{number}: only engine/sdl may include <{name}>")
                continue
            if (path.parent / name).exists():
                target = folder_of((path.parent / name).resolve().relative_to(src.resolve()))
            elif (src / name).exists():
                target = folder_of(pathlib.PurePath(name))
            else:
                continue  # generated (build_keys.hpp) or from a library
            problem = fault(here, target, name)
            if problem:
                faults.append(f"{relative}:{number}: {problem}")
    return faults


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")
    if not src.is_dir():
        print(f"{src}: no such folder", file=sys.stderr)
        return 2
    faults = check(src)
    for line in faults:
        print(line)
    if faults:
        print(f"{len(faults)} include(s) against the layer order", file=sys.stderr)
        return 1
    print(f"includes follow the layer order under {src}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
