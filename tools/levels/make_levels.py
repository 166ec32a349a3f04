#!/usr/bin/env python3
"""Writes every level the kit makes: runs each tools/levels/levelNN.py and
writes assets/scenes/LevelNN.tmj.

  python3 tools/levels/make_levels.py               every level
  python3 tools/levels/make_levels.py level05       only tools/levels/level05.py
  python3 tools/levels/make_levels.py --check DIR   writes into DIR and fails, naming each map,
                                                    when a committed map differs from a fresh run

Exit 1 on a bad level description (the message names the script, the level
and the fault) or, with --check, on a map that is out of date.
"""
import glob
import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import kit  # noqa: E402

SCENES = os.path.join(kit.ROOT, "assets", "scenes")


def scripts(names):
    found = sorted(glob.glob(os.path.join(HERE, "level[0-9][0-9].py")))
    if not names:
        return found
    chosen = []
    for name in names:
        path = os.path.join(HERE, name.lower().removesuffix(".py") + ".py")
        if path not in found:
            raise SystemExit(f"make_levels: no level script {os.path.relpath(path, kit.ROOT)}")
        chosen.append(path)
    return chosen


def load(path):
    """Runs one level script and returns its finished level."""
    spec = importlib.util.spec_from_file_location(os.path.basename(path)[:-3], path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    if not hasattr(module, "level"):
        raise kit.LevelError("the script has no level() that returns the level")
    level = module.level()
    if not isinstance(level, kit.Level):
        raise kit.LevelError("level() must return a kit.Level")
    return level


def main(argv):
    check = None
    names = []
    args = iter(argv)
    for arg in args:
        if arg == "--check":
            check = next(args, None)
            if not check:
                raise SystemExit("make_levels: --check needs a folder")
        elif arg.startswith("-"):
            raise SystemExit(f"make_levels: unknown option {arg} (see the top of {os.path.relpath(__file__, kit.ROOT)})")
        else:
            names.append(arg)
    out = check or SCENES
    os.makedirs(out, exist_ok=True)
    failed = False
    for path in scripts(names):
        script = os.path.relpath(path, kit.ROOT)
        try:
            written = kit.write(load(path), out)
        except kit.LevelError as e:
            print(f"{script}: {e}", file=sys.stderr)
            failed = True
            continue
        name = os.path.basename(written)
        if check is None:
            print("wrote", os.path.relpath(written, kit.ROOT))
            continue
        committed = os.path.join(SCENES, name)
        if not os.path.isfile(committed):
            print(f"assets/scenes/{name} is missing: {script} makes it; run python3 tools/levels/make_levels.py",
                  file=sys.stderr)
            failed = True
            continue
        with open(committed) as a, open(written) as b:
            old, new = a.read().split("\n"), b.read().split("\n")
        if old != new:
            line = next((i for i, (x, y) in enumerate(zip(old, new)) if x != y), min(len(old), len(new)))
            print(f"assets/scenes/{name} differs from a fresh run of {script} (first at line {line + 1}): "
                  f"run python3 tools/levels/make_levels.py and commit the map", file=sys.stderr)
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
