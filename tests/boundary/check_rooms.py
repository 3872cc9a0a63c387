#!/usr/bin/env python3
"""The library's folders stack in one direction: a unit includes only its own
room or rooms on a floor below it (rooms side by side on one floor do not
include each other). Prints each include that breaks this; exits 1 if any."""
import os, re, sys

# Floors, lowest first. Module.h (the module handle) and resource.h (the
# dialog templates' numbers) are shared by every floor. site/ is the
# framework glue both faces use; the health check and the reminder stand
# side by side on it, the page above them, the exports on everything.
LEVELS = [
    ['Module.h', 'resource.h', 'atl'],
    ['core/sign'],
    ['core/util'],
    ['core/items'],
    ['core/trust'],
    ['core/suite'],
    ['core/store'],
    ['core/engine'],
    ['site'],
    ['exam', 'popup'],
    ['page'],
    ['.'],
]

# Pairs that are one object in two files: the engine holder and the callback
# it owns (the callback reports busy and status back to it); the PE reader and
# its bounded reads; the pop-up manager and the pop-up base, which leaves the manager's map when
# it finishes.
KNIT = {
    ('core/engine/SoftEngHolder', 'core/engine/VarnolithEngCallBack'),
    ('core/sign/ZrImageHlp', 'core/sign/ZrImageRead'),
    ('popup/PopWndBase', 'popup/PopWndMgr'),
}

def room_of(rel):
    """(floor, room) of a path below VarnolithUI."""
    best = None
    for i, names in enumerate(LEVELS):
        for n in names:
            if n == '.' or rel == n or rel.startswith(n + '/'):
                if best is None or (n != '.' and len(n) > best[2]):
                    best = (i, n, len(n) if n != '.' else -1)
    return best[0], best[1]

def main(root):
    lib = os.path.join(root, 'VarnolithUI')
    inc = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
    bad = []
    uses = {}  # unit (path without extension) -> units it includes
    for dirpath, _, files in os.walk(lib):
        for f in files:
            if not f.endswith(('.h', '.cpp')):
                continue
            path = os.path.join(dirpath, f)
            rel = os.path.relpath(path, lib).replace(os.sep, '/')
            floor, room = room_of(rel)
            for target in inc.findall(open(path, encoding='utf-8').read()):
                if not os.path.exists(os.path.join(lib, target)):
                    continue  # include/, generated or system headers
                their_floor, their_room = room_of(target)
                if their_floor > floor:
                    bad.append(f'{rel} includes {target}')
                elif their_floor == floor and their_room != room and floor != 0:
                    bad.append(f'{rel} includes {target} beside it')
                unit, other = os.path.splitext(rel)[0], os.path.splitext(target)[0]
                if unit != other:
                    uses.setdefault(unit, set()).add(other)
    # A pair of units that include each other is one unit split in two,
    # unless it is one knit group kept in two files on purpose.
    for unit, others in sorted(uses.items()):
        for other in sorted(others):
            if unit < other and unit in uses.get(other, ()) and (unit, other) not in KNIT:
                bad.append(f'{unit} and {other} include each other')
    for line in bad:
        print(line)
    return 1 if bad else 0

if __name__ == '__main__':
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else '.'))
