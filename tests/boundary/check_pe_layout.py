#!/usr/bin/env python3
"""Checks the built Varnolith.dll: PE32 i386 DLL, the four exports at
ordinals 1 to 4, imports from Windows system DLLs only, and the shared
data section "varnolit" of 4 bytes."""
import argparse
import re
import subprocess
import sys

EXPORTS = {1: "CreateVarnolithScanner", 2: "CreateInterface",
           3: "CreatePluginFactory", 4: "CreateSiteUIPage"}

# DLLs every 32-bit Windows has in its system folder.
SYSTEM_DLLS = {
    "kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll", "shell32.dll",
    "shlwapi.dll", "ole32.dll", "oleaut32.dll", "msvcrt.dll", "gdiplus.dll",
    "version.dll", "ws2_32.dll", "crypt32.dll", "bcrypt.dll", "comctl32.dll",
    "imagehlp.dll", "psapi.dll", "ntdll.dll", "rpcrt4.dll", "msimg32.dll",
    "wintrust.dll", "userenv.dll", "uxtheme.dll",
}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--objdump", required=True)
    ap.add_argument("dll")
    args = ap.parse_args()
    dump = subprocess.run([args.objdump, "-p", args.dll], check=True,
                          capture_output=True, text=True).stdout
    failures = []

    if "file format pei-i386" not in dump:
        failures.append("not a PE32 i386 image")
    m = re.search(r"^Characteristics\s+0x([0-9a-f]+)", dump, re.M)
    if not m or not int(m.group(1), 16) & 0x2000:
        failures.append("not marked as a DLL")

    base = re.search(r"Ordinal Base (\d+)", dump)
    table = dump[dump.find("[Ordinal/Name Pointer] Table"):]
    found = {}
    for idx, name in re.findall(r"^\s*\[\s*(\d+)\]\s+(\S+)\s*$", table.split("\n\n")[0], re.M):
        found[int(idx) + int(base.group(1) if base else 1)] = name
    if found != EXPORTS:
        failures.append(f"exports {found} != {EXPORTS}")

    imports = {n.lower() for n in re.findall(r"^\s*DLL Name: (\S+)", dump, re.M)}
    foreign = sorted(imports - SYSTEM_DLLS)
    if foreign:
        failures.append(f"imports non-system DLLs: {foreign}")

    # The handle every process that loads the library shares.
    headers = subprocess.run([args.objdump, "-h", args.dll], check=True,
                             capture_output=True, text=True).stdout
    shared = re.search(r"^\s*\d+\s+varnolit\s+([0-9a-f]+)\s.*\n\s*(.*)$", headers, re.M)
    if not shared:
        failures.append("no section varnolit")
    else:
        flags = {f.strip() for f in shared.group(2).split(",")}
        if int(shared.group(1), 16) != 4:
            failures.append(f"section varnolit is {int(shared.group(1), 16)} bytes, not 4")
        if not {"DATA", "SHARED", "LOAD"} <= flags or "READONLY" in flags or "CODE" in flags:
            failures.append(f"section varnolit is not shared writable data: {sorted(flags)}")

    for f in failures:
        print("FAIL:", f)
    print(f"exports {found}; imports {sorted(imports)}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
