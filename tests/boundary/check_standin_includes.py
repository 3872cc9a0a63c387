#!/usr/bin/env python3
"""A stand-in uses no code of the library it stands in for, or its faults
would hide from every test: of the library's headers a stand-in includes
only atl/, and no stand-in's build names the library's folder. Prints each
offence; exits 1 if any."""
import os, re, sys

SOURCES = ('.h', '.hpp', '.c', '.cpp', '.rc')
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]', re.M)


def inside(path, folder):
    path, folder = os.path.realpath(path), os.path.realpath(folder)
    return os.path.commonpath([path, folder]) == folder


def library_header(lib, roots, source, target):
    """The library header that this include reaches, or None."""
    here = os.path.join(os.path.dirname(source), target)
    if os.path.exists(here):
        # A header of the stand-in's own, unless the path leaves for the library.
        return here if inside(here, lib) else None
    if any(os.path.exists(os.path.join(r, target)) for r in roots):
        return None  # include/ or a stand-in folder has it
    found = os.path.join(lib, target)
    return found if os.path.exists(found) else None


def main(root):
    lib = os.path.join(root, 'VarnolithUI')
    atl = os.path.join(lib, 'atl')
    standins = os.path.join(root, 'standins')
    roots = [os.path.join(root, 'include')] + [
        os.path.join(standins, d) for d in os.listdir(standins) if os.path.isdir(os.path.join(standins, d))]
    bad = []
    for dirpath, _, files in os.walk(standins):
        for f in sorted(files):
            path = os.path.join(dirpath, f)
            rel = os.path.relpath(path, root).replace(os.sep, '/')
            if f == 'CMakeLists.txt':
                if 'VarnolithUI' in open(path, encoding='utf-8').read():
                    bad.append(f'{rel} names the library folder')
                continue
            if not f.endswith(SOURCES):
                continue
            text = open(path, encoding='utf-8', errors='replace').read()
            for target in INCLUDE.findall(text):
                header = library_header(lib, roots, path, target)
                if header and not inside(header, atl):
                    bad.append(f'{rel} includes the library header {target}')
    for line in bad:
        print(line)
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else '.'))
