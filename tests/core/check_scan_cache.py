#!/usr/bin/env python3
"""The feedback's scan-cache archive over caches another user prepared with
links (MakeScanCacheArchive, the ScanCache child case of ZipFolderTest.exe,
under Wine): the links are made on Linux, as Wine cannot make them. Wine
reports a linked folder as a reparse point by its name (not by a handle)
and a linked file not at all, so the linked files here are only ones the
archive must leave alone by their name. For every case: nothing in the
tree (cache, link targets, the user's files) is written, deleted or
changed, and the archive holds mid.txt from memory and what the cache
holds as it stands."""
import hashlib
import os
import shutil
import subprocess
import tempfile
import zipfile

from check_zip_folder import check_entries, report, wine_args, wine_path

MACHINE_ID = "M-77"
MID = b"\xff\xfe" + MACHINE_ID.encode("utf-16-le")


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def snapshot(root, skip):
    """Every entry below root, links not followed: kind, link target,
    mode, size, modification time and contents."""
    state = {}
    for folder, dirs, files in os.walk(root, followlinks=False):
        dirs[:] = [d for d in dirs if os.path.join(folder, d) != skip]
        for name in dirs + files:
            path = os.path.join(folder, name)
            st = os.lstat(path)
            entry = (st.st_mode, st.st_size, st.st_mtime_ns, st.st_nlink)
            if os.path.islink(path):
                entry += ("link", os.readlink(path))
            elif os.path.isfile(path):
                with open(path, "rb") as f:
                    entry += (hashlib.sha256(f.read()).hexdigest(),)
            state[os.path.relpath(path, root)] = entry
    return state


def cache_tree(cache):
    write(os.path.join(cache, "scan.dat"), b"cached scan")
    write(os.path.join(cache, "sub", "list.txt"), b"list")
    return {"scan.dat": b"cached scan", "sub\\list.txt": b"list"}, {"sub"}


def case_plain_mid(work, common):
    cache = os.path.join(common, "corvane", "ScanCache")
    files, folders = cache_tree(cache)
    write(os.path.join(cache, "mid.txt"), b"an id someone left")
    write(os.path.join(cache, "sub", "mid.txt"), b"deeper")
    files["sub\\mid.txt"] = b"deeper"
    return files, folders


def case_scan_cache_linked(work, common):
    elsewhere = os.path.join(work, "elsewhere")
    cache_tree(elsewhere)
    write(os.path.join(elsewhere, "secret.txt"), b"not scan data")
    os.makedirs(os.path.join(common, "corvane"))
    os.symlink(elsewhere, os.path.join(common, "corvane", "ScanCache"))
    return {}, set()


def case_suite_folder_linked(work, common):
    other = os.path.join(work, "other")
    cache_tree(os.path.join(other, "ScanCache"))
    os.makedirs(common)
    os.symlink(other, os.path.join(common, "corvane"))
    return {}, set()


def case_links_in_the_cache(work, common):
    user = os.path.join(work, "user")
    write(os.path.join(user, "notes.txt"), b"the user's own notes")
    cache = os.path.join(common, "corvane", "ScanCache")
    files, folders = cache_tree(cache)
    os.symlink(os.path.join(user, "notes.txt"), os.path.join(cache, "mid.txt"))
    os.symlink(user, os.path.join(cache, "docs"))
    os.link(os.path.join(user, "notes.txt"), os.path.join(cache, "sub", "notes.txt"))
    return files, folders


CASES = [
    ("a mid.txt in the cache is left alone, one deeper is packed", case_plain_mid),
    ("ScanCache a link: nothing of the folder behind it", case_scan_cache_linked),
    ("the suite's folder above it a link: nothing of the folder behind it", case_suite_folder_linked),
    ("links in the cache to the user's files and folders", case_links_in_the_cache),
]


def main():
    args = wine_args()
    failures = []

    for title, make in CASES:
        work = tempfile.mkdtemp(prefix="vn-scancache-")
        try:
            common = os.path.join(work, "common")
            out = os.path.join(work, "feedback")
            files, folders = make(work, common)
            os.makedirs(common, exist_ok=True)
            before = snapshot(work, out)
            cmd = [args.wine, args.exe, "--vn-child=ScanCache", wine_path(common), wine_path(out), MACHINE_ID]
            result = subprocess.run(cmd, stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
            check = lambda cond, what: cond or failures.append(f"{title}: {what}")
            check(result.returncode == 0, f"exit {result.returncode} {result.stderr[-400:]!r}")
            check(snapshot(work, out) == before, "the tree changed")
            archive = os.path.join(out, "ScanCache.zip")
            if not os.path.isfile(archive):
                failures.append(f"{title}: no archive")
                continue
            with zipfile.ZipFile(archive) as z:
                names = z.namelist()
                check(names.count("mid.txt") == 1 and names[0] == "mid.txt", f"mid.txt first and once: {names}")
                check_entries(z, dict(files, **{"mid.txt": MID}), folders, check, "the archive")
        finally:
            shutil.rmtree(work, ignore_errors=True)
    report(failures)


if __name__ == "__main__":
    main()
