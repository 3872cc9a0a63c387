#!/usr/bin/env python3
"""Generates VarnolithUI/core/items/GB2312SyllableTable.cpp: the pinyin syllable of
every GB2312 Chinese character, for the sort key of program names.

Data: the Unihan readings that Debian's package `unicode-data` ships
(/usr/share/unicode/Unihan_Readings.txt.bz2); GB2312 positions come from
Python's own gb2312 codec.

Level 1 (codes 1601-5589) is in pinyin order in GB2312, so it is written as
contiguous ranges, one per syllable. A character may have several readings;
the ranges are found by a dynamic programme that gives each position a
syllable, never going back in syllable order, and agrees with as many
characters' readings as it can. Level 2 (codes 5601-8794) is ordered by
radical: each character gets its most common reading (kMandarin first).

    sudo apt-get install unicode-data
    python3 tools/pinyin/make_gb2312_syllables.py > VarnolithUI/core/items/GB2312SyllableTable.cpp
"""
import argparse
import bz2
import sys
import unicodedata

READINGS = "/usr/share/unicode/Unihan_Readings.txt.bz2"
# Most common reading first; the dictionary fields add the other readings.
FIELDS = ("kMandarin", "kTGHZ2013", "kXHC1983", "kHanyuPinlu", "kHanyuPinyin")


def plain(reading):
    """A toned pinyin syllable as upper-case ASCII; u with umlaut becomes V."""
    out = []
    for ch in unicodedata.normalize("NFD", reading.strip()):
        if ch == "\u0308":  # the umlaut of u
            out[-1] = "V"
        elif unicodedata.category(ch) == "Mn":
            continue
        elif ch.isalpha():
            out.append(ch.upper())
    return "".join(out)


def field_readings(field, value):
    if field in ("kMandarin",):
        return value.split()
    if field == "kHanyuPinlu":  # "a(1102) ā(404)"
        return [v.split("(")[0] for v in value.split()]
    # "0002.010:ā 0002.050:á" or "10634.180:è,ā,á"
    found = []
    for part in value.split():
        found.extend(part.split(":", 1)[-1].split(","))
    return found


def load_readings(path):
    readings = {}
    with bz2.open(path, "rt", encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            cp, field, value = line.rstrip("\n").split("\t", 2)
            if field not in FIELDS:
                continue
            ch = chr(int(cp[2:], 16))
            per_field = readings.setdefault(ch, {})
            per_field[field] = [plain(r) for r in field_readings(field, value) if plain(r)]
    ordered = {}
    for ch, per_field in readings.items():
        seq = []
        for field in FIELDS:
            for r in per_field.get(field, []):
                if r not in seq:
                    seq.append(r)
        ordered[ch] = seq
    return ordered


def gb_char(code):
    zone, pos = divmod(code, 100)
    try:
        return bytes([zone + 160, pos + 160]).decode("gb2312")
    except UnicodeDecodeError:
        return None


def codes(first_zone, last_zone):
    for zone in range(first_zone, last_zone + 1):
        for pos in range(1, 95):
            code = zone * 100 + pos
            ch = gb_char(code)
            if ch is not None:
                yield code, ch


def order_key(syllable):
    # Dictionary order: V sorts as U, and after U when all else is equal.
    return (syllable.replace("V", "U"), syllable)


def level1_ranges(readings):
    chars = list(codes(16, 55))
    syllables = sorted({r for _, ch in chars for r in readings.get(ch, [])}, key=order_key)
    n, m = len(chars), len(syllables)
    index = {s: i for i, s in enumerate(syllables)}
    sets = [{index[r] for r in readings.get(ch, [])} for _, ch in chars]
    # score[j]: best agreement of the prefix ending with syllable j; back
    # pointers keep the syllable each position was given.
    score = [1 if j in sets[0] else 0 for j in range(m)]
    back = []
    for i in range(1, n):
        best, arg = -1, 0
        new, ptr = [0] * m, [0] * m
        for j in range(m):
            if score[j] > best:  # strict: on a tie keep the earlier syllable
                best, arg = score[j], j
            # staying on syllable j wins ties, so odd readings do not split a run
            if score[j] >= best:
                stay, src = score[j], j
            else:
                stay, src = best, arg
            new[j] = stay + (1 if j in sets[i] else 0)
            ptr[j] = src
        back.append(ptr)
        score = new
    j = max(range(m), key=lambda k: score[k])
    given = [0] * n
    given[n - 1] = j
    for i in range(n - 1, 0, -1):
        j = back[i - 1][j]
        given[i - 1] = j
    agree = sum(1 for i in range(n) if given[i] in sets[i])
    ranges = []
    for (code, _), j in zip(chars, given):
        if ranges and ranges[-1][2] == syllables[j]:
            ranges[-1][1] = code
        else:
            ranges.append([code, code, syllables[j]])
    return ranges, agree, n


def level2_codes(readings):
    table = []
    for code, ch in codes(56, 87):
        r = readings.get(ch)
        if r:
            table.append((code, r[0]))
    return table


TELLING_L1 = [(1601, 1602, "A"), (1603, 1615, "AI"), (1616, 1624, "AN"), (1625, 1627, "ANG"),
              (1628, 1636, "AO"), (1637, 1654, "BA"), (1655, 1662, "BAI"), (1663, 1677, "BAN"),
              (1678, 1689, "BANG"), (1690, 1712, "BAO"), (5505, 5506, "ZHUA"), (5507, 5507, "ZHUAI"),
              (5582, 5589, "ZUO")]
TELLING_L2 = [(5601, "CHU"), (5603, "WU"), (5604, "GAI"), (5605, "NIAN"), (8794, "ZHA")]


def check(ranges, level2):
    rows = {(a, b, s) for a, b, s in ranges}
    l2 = dict(level2)
    bad = [r for r in TELLING_L1 if r not in rows]
    bad += [r for r in TELLING_L2 if l2.get(r[0]) != r[1]]
    return bad


def emit(out, ranges, level2):
    names = sorted({s for _, _, s in ranges} | {s for _, s in level2})
    idx = {s: i + 1 for i, s in enumerate(names)}
    w = out.write
    w("// Generated by tools/pinyin/make_gb2312_syllables.py from the Unihan readings\n")
    w("// of Debian's unicode-data package. Do not edit by hand.\n")
    w('#include "core/items/GB2312SyllableTable.h"\n\nnamespace varnolith {\n\n')
    w("const char* const kGB2312SyllableNames[] = {\n    nullptr,")
    for i, s in enumerate(names):
        w(("\n    " if i % 10 == 0 else " ") + '"%s",' % s)
    w("\n};\nconst size_t kGB2312SyllableNameCount = sizeof(kGB2312SyllableNames) / sizeof(kGB2312SyllableNames[0]);\n\n")
    w("const GB2312SyllableRange kGB2312Level1[] = {\n")
    for a, b, s in ranges:
        w("    {%d, %d, %d}, // %s\n" % (a, b, idx[s], s))
    w("};\nconst size_t kGB2312Level1Count = sizeof(kGB2312Level1) / sizeof(kGB2312Level1[0]);\n\n")
    w("const GB2312SyllableCode kGB2312Level2[] = {\n")
    for i, (code, s) in enumerate(level2):
        w(("\n    " if i % 8 == 0 else " ") + "{%d, %d}," % (code, idx[s]))
    w("\n};\nconst size_t kGB2312Level2Count = sizeof(kGB2312Level2) / sizeof(kGB2312Level2[0]);\n\n")
    w("} // namespace varnolith\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--readings", default=READINGS)
    args = ap.parse_args()
    readings = load_readings(args.readings)
    ranges, agree, n = level1_ranges(readings)
    level2 = level2_codes(readings)
    bad = check(ranges, level2)
    print("level 1: %d ranges, %d of %d characters agree; level 2: %d codes"
          % (len(ranges), agree, n, len(level2)), file=sys.stderr)
    if bad:
        print("telling rows not met: %r" % bad, file=sys.stderr)
        return 1
    emit(sys.stdout, ranges, level2)
    return 0


if __name__ == "__main__":
    sys.exit(main())
