#!/usr/bin/env python3
"""CheckFileSignature (SignBench.exe under Wine) against native `openssl dgst`
on the same 64 MiB signed files: SHA-256 for the trailer-signed file, MD5 for
the container-signed one, whose check also computes the PE checksum in the
same pass. Rounds alternate between the two sides; the best of each counts,
so both read the files from the same warm cache. The native time is that of
the command on the file less that of the same command on an empty file, so
neither side pays for starting a process. SignBench's own in-process
comparison is printed as it comes. The last line is the larger ratio."""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

LINE = re.compile(r"^(trailer|container)\s+CheckFileSignature\s+([0-9.]+) ms")
DIGESTS = (("trailer", "-sha256"), ("container", "-md5"))


def wine_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def native(openssl, digest, path, repeats):
    best = float("inf")
    for _ in range(repeats):
        t0 = time.perf_counter()
        subprocess.run([openssl, "dgst", digest, path], check=True, stdout=subprocess.DEVNULL)
        best = min(best, time.perf_counter() - t0)
    return best


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine", required=True)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--openssl", default="openssl")
    parser.add_argument("--trailer", required=True)
    parser.add_argument("--container", required=True)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--repeats", type=int, default=7)
    args = parser.parse_args()

    files = {"trailer": args.trailer, "container": args.container}
    check = {name: float("inf") for name in files}
    command = {name: float("inf") for name in files}
    start = {name: float("inf") for name in files}
    with tempfile.NamedTemporaryFile() as empty:
        for r in range(args.rounds + 1):
            res = subprocess.run([args.wine, args.exe, wine_path(args.trailer), wine_path(args.container)],
                                 stdin=subprocess.DEVNULL, capture_output=True, text=True)
            if res.returncode != 0:
                print(res.stdout, res.stderr, file=sys.stderr)
                sys.exit(1)
            seen = {}
            for line in res.stdout.splitlines():
                m = LINE.match(line)
                if m:
                    seen[m.group(1)] = float(m.group(2)) / 1e3
            if set(seen) != set(files):
                print(res.stdout, "SignBench printed no time for every file", file=sys.stderr)
                sys.exit(1)
            for name, digest in DIGESTS:
                command[name] = min(command[name], native(args.openssl, digest, files[name], args.repeats))
                start[name] = min(start[name], native(args.openssl, digest, empty.name, args.repeats))
            if r == 0:
                continue  # warm-up: caches and the Wine server
            print(f"round {r}, in process:")
            print(res.stdout.rstrip())
            for name in files:
                check[name] = min(check[name], seen[name])

    ratios = []
    for name, digest in DIGESTS:
        hashing = command[name] - start[name]
        ratio = check[name] / hashing
        ratios.append(ratio)
        print(f"{name:9} CheckFileSignature {check[name] * 1e3:7.1f} ms, openssl dgst {digest:7} "
              f"{hashing * 1e3:7.1f} ms ({command[name] * 1e3:.1f} less {start[name] * 1e3:.1f} "
              f"for an empty file), ratio {ratio:.3f}")
    print("goal: at most 1.3 against native openssl dgst")
    print(f"{max(ratios):.3f}")


if __name__ == "__main__":
    main()
