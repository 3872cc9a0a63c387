#!/usr/bin/env python3
"""Signs PE files with the suite's embedded signatures.

  varnolith_sign.py genkeys [--openssl PATH] KEYSET
      makes a test key set (4096-bit trailer key, two 1024-bit keys, random
      tags and driver marker)
  varnolith_sign.py header KEYSET HEADER
      writes the key set's public values as a C++ header
  varnolith_sign.py can-sign KEYSET
      exits with 0 when the key set holds every private key
  varnolith_sign.py sign --keys KEYSET IN OUT STEP...
      applies the steps in order to a copy of IN (OUT may be IN) and, unless
      a checksum step says otherwise, fixes the PE checksum at the end

Steps (options after ":", separated by ","):
  trailer[:bad][,version=N]       trailer before the certificate table
  container[:kind=N][,bad][,expiry=past|future|FILETIME][,attrT=text]
           [,valueT=N][,skipT=hex][,pad=HEX][,at=PLACE]
                                  container entry (type 0xF000); attr4..7
                                  texts, value8/value9 8-byte values, skipT
                                  a record of another type, pad the
                                  alignment byte value; at=headers,
                                  last-section or before-last puts the table
                                  where a signed file never has one
  overlay-code:find=HEX,put=HEX   moves a container-signed file's table into
                                  the header padding with a second container
                                  entry laid over the sections, find replaced
                                  by put there; the container digest stays
  resource[:bad]                  signature into RCDATA resource 864
  entry:type=N,length=N           certificate entry of another type
  driver[:nomarker]               native PE32 image with INIT section and
                                  driver block at offset 128
  resize-resource:N               declared size of resource 864
  overlay:N                       N bytes appended after the image
  grow-image:N                    the last section gets N more bytes in
                                  memory than in the file (SizeOfImage with it)
  poke:OFFSET=HEX                 raw bytes written at OFFSET
  cert-dir:[offset=N][,size=N]    the certificate-table directory entry
                                  rewritten (after signing: a half entry)
  checksum:fix|zero|wrong         header checksum
"""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from vnsign import keyset, signing  # noqa: E402
from vnsign.pe import PeError  # noqa: E402

FILETIME_EPOCH = 116444736000000000  # 1601-01-01 to 1970-01-01 in 100 ns
YEAR = 365 * 24 * 3600 * 10**7


def parse_step(text):
    name, _, rest = text.partition(":")
    flags, values = set(), {}
    for item in filter(None, rest.split(",")):
        key, eq, value = item.partition("=")
        if eq:
            values[key] = value
        else:
            flags.add(key)
    return name, flags, values


def number(text):
    return int(text, 0)


def expiry(text):
    now = FILETIME_EPOCH + int(time.time() * 10**7)
    return {"past": now - YEAR, "future": now + 20 * YEAR}.get(text) or number(text)


def container_step(data, keys, flags, values):
    texts, words, extra = {}, {}, []
    for key, value in values.items():
        if key.startswith("attr"):
            texts[int(key[4:])] = value
        elif key.startswith("value"):
            words[int(key[5:])] = number(value)
        elif key.startswith("skip"):
            extra.append((int(key[4:]), bytes.fromhex(value)))
    if "expiry" in values:
        words[9] = expiry(values["expiry"])
    attributes = signing.container_attributes(texts, words, extra)
    padding = bytes.fromhex(values["pad"]) if "pad" in values else b""
    signing.sign_container(data, keys, kind=number(values.get("kind", "2")),
                           attributes=attributes, bad="bad" in flags, padding=padding,
                           at=values.get("at"))


def apply(data, keys, step):
    name, flags, values = parse_step(step)
    if name == "trailer":
        signing.sign_trailer(data, keys, bad="bad" in flags,
                             version=number(values.get("version", "1")))
    elif name == "container":
        container_step(data, keys, flags, values)
    elif name == "overlay-code":
        signing.overlay_code(data, bytes.fromhex(values["find"]), bytes.fromhex(values["put"]))
    elif name == "resource":
        signing.sign_resource(data, keys, bad="bad" in flags)
    elif name == "entry":
        signing.add_cert_entry(data, number(values["type"]), number(values["length"]))
    elif name == "driver":
        signing.make_driver(data, keys, marker="nomarker" not in flags)
    elif name == "resize-resource":
        signing.resize_resource_block(data, number(step.partition(":")[2]))
    elif name == "grow-image":
        signing.grow_image(data, number(step.partition(":")[2]))
    elif name == "overlay":
        signing.add_overlay(data, number(step.partition(":")[2]))
    elif name == "poke":
        offset, _, payload = step.partition(":")[2].partition("=")
        signing.poke(data, number(offset), bytes.fromhex(payload))
    elif name == "cert-dir":
        signing.set_cert_dir(data, offset=number(values["offset"]) if "offset" in values else None,
                             size=number(values["size"]) if "size" in values else None)
    elif name == "checksum":
        signing.set_checksum(data, step.partition(":")[2])
        return True
    else:
        raise PeError(f"unknown step '{step}'")
    return False


def sign(args):
    keys = keyset.load(args.keys)
    with open(args.input, "rb") as f:
        data = bytearray(f.read())
    checksum_set = False
    for step in args.steps:
        checksum_set = apply(data, keys, step)
    if not checksum_set:
        signing.set_checksum(data, "fix")
    tmp = args.output + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, args.output)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    sub = parser.add_subparsers(dest="command", required=True)
    p = sub.add_parser("genkeys")
    p.add_argument("--openssl", default="openssl")
    p.add_argument("keyset")
    p = sub.add_parser("header")
    p.add_argument("keyset")
    p.add_argument("header")
    p = sub.add_parser("can-sign")
    p.add_argument("keyset")
    p = sub.add_parser("sign")
    p.add_argument("--keys", required=True)
    p.add_argument("input")
    p.add_argument("output")
    p.add_argument("steps", nargs="*")
    args = parser.parse_args()
    try:
        if args.command == "genkeys":
            keyset.generate(args.keyset, args.openssl)
        elif args.command == "header":
            keyset.write_if_changed(args.header, keyset.header_text(keyset.load(args.keyset)))
        elif args.command == "can-sign":
            keys = keyset.load(args.keyset)
            return 0 if all(k.d is not None for k in keys.keys.values()) else 1
        else:
            sign(args)
    except (OSError, ValueError, KeyError) as e:
        print(f"varnolith_sign: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
