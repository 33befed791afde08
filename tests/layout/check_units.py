#!/usr/bin/env python3
"""Checks how the units of src/ include each other: a unit is a .h with its .cpp (either may be
missing), and a unit includes another when either of its files names the other's header. No
unit may reach itself again through its includes, and no layer may include a layer the build
does not let it link (app/ talks to the store, never to the registry key object)."""
import re
import sys
from pathlib import Path

src = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parents[2] / "src")

# The layers each layer links directly (the DEPS of CMakeLists.txt's quorlin_layer calls),
# which are the ones it may include besides itself and platform/.
layer_call = re.compile(r"quorlin_layer\((\w+)\s+DIRS\s+(\w+)(?=[\s)])((?:\s+DEPS)?[^)]*)\)")
calls = layer_call.findall((src.parent / "CMakeLists.txt").read_text(encoding="utf-8"))
dir_of = {library: folder for library, folder, _ in calls}
may_include = {
    folder: {dir_of[d] for d in re.findall(r"quorlin_\w+", rest.split("EXCLUDE")[0]) if d in dir_of}
    for _, folder, rest in calls
}
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

units = {}  # "store/EntryStore" -> set of included units
for path in list(src.rglob("*.h")) + list(src.rglob("*.cpp")):
    unit = path.relative_to(src).with_suffix("").as_posix()
    names = units.setdefault(unit, set())
    for name in include.findall(path.read_text(encoding="utf-8", errors="replace")):
        if (src / name).exists():
            names.add(Path(name).with_suffix("").as_posix())
faults = []

def layer(unit):
    return unit.split("/")[0]

for unit, deps in sorted(units.items()):
    for dep in sorted(deps):
        a, b = layer(unit), layer(dep)
        if a != b and b != "platform" and b not in may_include.get(a, set()):
            faults.append(f"{unit} includes {dep}: {a}/ may not include {b}/")

# Circles: a depth-first walk that meets a unit still on its path.
state, path = {}, []

def walk(unit):
    state[unit] = "open"
    path.append(unit)
    for dep in sorted(units.get(unit, ())):
        if dep == unit:
            continue
        if state.get(dep) == "open":
            faults.append("include circle: " + " -> ".join(path[path.index(dep):] + [dep]))
        elif dep not in state:
            walk(dep)
    path.pop()
    state[unit] = "done"

for unit in sorted(units):
    if unit not in state:
        walk(unit)

for fault in faults:
    print(fault)
print(f"{len(units)} units, {len(faults)} faults")
sys.exit(1 if faults else 0)
