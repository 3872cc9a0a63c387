#!/usr/bin/env python3
"""Packs a small folder tree with the library's ZipFolderTo (the Zip child
case of ZipFolderTest.exe, under Wine) and reads the archive back with
unzip and with Python's zipfile: entry names, folder entries, contents,
stored and deflated entries."""
import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile
import zipfile

STORED_SUFFIXES = (".gz", ".zip", ".tgz")


def make_tree(root):
    rnd = random.Random(6)
    files = {
        "a.txt": ("line of plain text for the archive\n" * 3000).encode(),
        "data.gz": b"\x1f\x8b\x08\x00" + bytes(rnd.getrandbits(8) for _ in range(4096)),
        "inner.zip": b"PK\x05\x06" + bytes(18),
        "archive.TGZ": bytes(rnd.getrandbits(8) for _ in range(2048)),
        "sub/y.txt": b"y" * 5000,
        "sub/deep/x.bin": bytes(rnd.getrandbits(8) for _ in range(10000)),
        "sub/z.txt": b"after the subfolder\r\n",
        "软件/说明.txt": "清理说明\n".encode("utf-8") * 10,
    }
    folders = ["empty", "sub", "sub/deep", "软件"]
    for folder in folders:
        os.makedirs(os.path.join(root, folder), exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(root, name), "wb") as f:
            f.write(data)
    as_entry = lambda name: name.replace("/", "\\")
    return ({as_entry(n): d for n, d in files.items()}, {as_entry(f) for f in folders})


def make_linked_tree(root, outside):
    """Real files, two links back to the root (a loop that never ends when
    followed) and one to a folder outside it. Unix links are what Wine's
    folder search reports as reparse points; it cannot make junctions."""
    files = {"real.txt": b"real\n", "sub/inner.txt": b"inner\n"}
    os.makedirs(os.path.join(root, "sub"))
    os.makedirs(outside)
    with open(os.path.join(outside, "secret.txt"), "wb") as f:
        f.write(b"not scan data\n")
    for name, data in files.items():
        with open(os.path.join(root, name), "wb") as f:
            f.write(data)
    os.symlink(root, os.path.join(root, "loop"))
    os.symlink("..", os.path.join(root, "sub", "back"))
    os.symlink(outside, os.path.join(root, "elsewhere"))
    return {n.replace("/", "\\"): d for n, d in files.items()}, {"sub"}


def wine_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def check_entries(z, files, folders, check, what):
    """The archive holds exactly these files, with their contents, and these
    folders."""
    check(z.testzip() is None, f"{what}: a damaged entry")
    names = set(z.namelist())
    check(names == set(files) | folders, f"{what}: entries {sorted(names)}")
    for name, data in files.items():
        check(name in names and z.read(name) == data, f"{what}: {name} differs")


def wine_args():
    """--wine and --exe: Wine and the test executable with the child cases."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine", required=True)
    parser.add_argument("--exe", required=True)
    return parser.parse_args()


def report(failures):
    """Prints each failure and exits with 1 when there is one."""
    for f in failures:
        print("FAIL:", f)
    if failures:
        sys.exit(1)
    print("ok")


def run_zip(args, source, folder, name):
    cmd = [args.wine, args.exe, "--vn-child=Zip", wine_path(source), wine_path(folder), name]
    return subprocess.run(cmd, stdin=subprocess.DEVNULL, capture_output=True, timeout=120)


def main():
    args = wine_args()
    failures = []

    def check(cond, what):
        if not cond:
            failures.append(what)

    work = tempfile.mkdtemp(prefix="vn-zip-")
    try:
        source = os.path.join(work, "source")
        files, folders = make_tree(source)
        out = os.path.join(work, "feedback", "new")
        result = run_zip(args, source, out, "ScanCache.zip")
        archive = os.path.join(out, "ScanCache.zip")
        check(result.returncode == 0, f"ZipFolderTo failed: {result.returncode} {result.stderr!r}")
        printed = result.stdout.decode("utf-8", "replace").strip()
        check(printed.lower() == wine_path(archive).lower(), f"archive path text {printed!r}")
        if not os.path.isfile(archive):
            failures.append("no archive")
            raise SystemExit

        with zipfile.ZipFile(archive) as z:
            check(z.testzip() is None, "a damaged entry")
            infos = z.infolist()
            names = [i.filename for i in infos]
            check(len(names) == len(set(names)), f"duplicate entries {names}")
            check(set(names) == set(files) | folders, f"entries {sorted(names)}")
            for info in infos:
                check(info.flag_bits & 0x800, f"{info.filename}: name not marked UTF-8")
                if info.filename in folders:
                    check(info.external_attr & 0x10, f"{info.filename}: no folder attribute")
                    check(info.file_size == 0, f"{info.filename}: folder with contents")
                    continue
                if info.filename not in files:
                    continue
                check(z.read(info) == files[info.filename], f"{info.filename}: contents differ")
                stored = info.filename.lower().endswith(STORED_SUFFIXES)
                want = zipfile.ZIP_STORED if stored else zipfile.ZIP_DEFLATED
                check(info.compress_type == want, f"{info.filename}: method {info.compress_type}")
            a = z.getinfo("a.txt")
            check(a.compress_size < a.file_size // 10, "a.txt is hardly compressed")

        listing = subprocess.run(["unzip", "-l", archive], capture_output=True, timeout=60)
        check(listing.returncode == 0, f"unzip -l: {listing.returncode} {listing.stderr!r}")
        text = listing.stdout.decode("utf-8", "replace")
        for name in set(files) | folders:
            # unzip shows the names as stored, or with its own separators.
            check(name in text or name.replace("\\", "/") in text, f"unzip -l lacks {name}")
        check(f"{len(files) + len(folders)} files" in text, f"unzip -l count: {text[-200:]!r}")

        tested = subprocess.run(["unzip", "-tq", archive], capture_output=True, timeout=60)
        # 1 is a warning (the backslashes); anything above is an error.
        check(tested.returncode in (0, 1), f"unzip -t: {tested.returncode} {tested.stdout!r}")
        check(b"No errors detected" in tested.stdout, f"unzip -t: {tested.stdout!r}")

        # Links are left out: the walk ends and the archive holds the real tree.
        linked = os.path.join(work, "linked")
        real_files, real_folders = make_linked_tree(linked, os.path.join(work, "outside"))
        try:
            result = run_zip(args, linked, work, "linked.zip")
            check(result.returncode == 0, f"linked tree: {result.returncode} {result.stderr!r}")
            with zipfile.ZipFile(os.path.join(work, "linked.zip")) as z:
                check_entries(z, real_files, real_folders, check, "linked tree")
        except subprocess.TimeoutExpired:
            failures.append("linked tree: the walk did not end")

        # The archive cannot be made where a file stands in the folder's way.
        blocker = os.path.join(work, "blocker")
        open(blocker, "wb").close()
        result = run_zip(args, source, blocker, "x.zip")
        check(result.returncode == 1, f"no archive reported as {result.returncode}")
    finally:
        shutil.rmtree(work, ignore_errors=True)
        # Also when a check ended the run early.
        report(failures)


if __name__ == "__main__":
    main()
