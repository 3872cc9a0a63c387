#!/usr/bin/env python3
"""ZipFolderTo (ZipFolderBench.exe under Wine) against `zip -r -6` on the same
generated folder: 2,000 files, 100 MB, text and binary, in 20 folders.
Rounds alternate between the two; the best of each counts, so both read the
folder from the same warm cache. The last line is the time ratio."""
import argparse
import os
import random
import shutil
import subprocess
import sys
import time

FILES = 2000
TOTAL = 100 * 1024 * 1024
WORDS = ("cleanup scan program uninstall registry folder icon history size "
         "rarely often sometimes plugin bundle rogue engine report feedback").split()


def generate(folder):
    stamp = os.path.join(folder, ".complete")
    if os.path.exists(stamp):
        return
    shutil.rmtree(folder, ignore_errors=True)
    rnd = random.Random(2000)
    average = TOTAL // FILES
    written = 0
    for i in range(FILES):
        sub = os.path.join(folder, f"dir{i % 20:02d}", f"part{i % 3}")
        os.makedirs(sub, exist_ok=True)
        size = average // 2 + rnd.randrange(average) if i < FILES - 1 else max(1, TOTAL - written)
        kind = i % 4
        if kind == 3:
            # Binary: incompressible bytes.
            data = rnd.randbytes(size)
            name = f"blob{i}.bin" if i % 40 else f"pack{i}.gz"
        elif kind == 2:
            # Binary with structure: records with counters and padding.
            rec = bytearray()
            n = 0
            while len(rec) < size:
                rec += n.to_bytes(4, "little") + rnd.randbytes(4) + bytes(8)
                n += 1
            data = bytes(rec[:size])
            name = f"cache{i}.dat"
        else:
            # Text: log-like lines.
            lines = []
            length = 0
            while length < size:
                line = f"{rnd.randrange(10**6):06d} " + " ".join(rnd.choice(WORDS) for _ in range(8)) + "\n"
                lines.append(line)
                length += len(line)
            data = "".join(lines).encode()[:size]
            name = f"log{i}.txt"
        with open(os.path.join(sub, name), "wb") as f:
            f.write(data)
        written += len(data)
    open(stamp, "w").close()


def wine_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine", required=True)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()

    work = os.path.abspath(args.work)
    source = os.path.join(work, "zip_input")
    out = os.path.join(work, "zip_output")
    generate(source)
    os.makedirs(out, exist_ok=True)
    # The zip command would also pack the stamp file: give it the same tree.
    files = sum(len(f) for _, _, f in os.walk(source)) - 1
    size = sum(os.path.getsize(os.path.join(d, n)) for d, _, fs in os.walk(source) for n in fs)
    print(f"folder: {files} files, {size / 2**20:.1f} MiB")

    best_lib = best_zip = float("inf")
    for r in range(args.rounds + 1):
        res = subprocess.run([args.wine, args.exe, wine_path(source), wine_path(out)],
                             stdin=subprocess.DEVNULL, capture_output=True, text=True)
        if res.returncode != 0:
            print(res.stdout, res.stderr, file=sys.stderr)
            sys.exit(1)
        lib = float(res.stdout.split()[-1]) / 1e3
        archive = os.path.join(out, "zip-command.zip")
        if os.path.exists(archive):
            os.remove(archive)
        t0 = time.perf_counter()
        subprocess.run(["zip", "-r", "-6", "-q", archive, ".", "-x", ".complete"], cwd=source, check=True)
        z = time.perf_counter() - t0
        if r == 0:
            continue  # warm-up: caches and the Wine server
        best_lib, best_zip = min(best_lib, lib), min(best_zip, z)
        print(f"round {r}: ZipFolderTo {lib * 1e3:8.1f} ms, zip -r -6 {z * 1e3:8.1f} ms, ratio {lib / z:.3f}")
    lib_size = os.path.getsize(os.path.join(out, "bench.zip"))
    zip_size = os.path.getsize(os.path.join(out, "zip-command.zip"))
    print(f"archives: ZipFolderTo {lib_size / 2**20:.1f} MiB, zip {zip_size / 2**20:.1f} MiB")
    print(f"ratio {best_lib / best_zip:.3f} (ZipFolderTo / zip -r -6, goal: at most 1.3)")


if __name__ == "__main__":
    main()
