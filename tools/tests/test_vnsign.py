#!/usr/bin/env python3
"""The signer's own arithmetic, against plain definitions:
    test_vnsign.py [KEYSET]    (the RSA cases need a key set with private keys)"""

import os
import random
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from vnsign import keyset, pe, signing  # noqa: E402

KEYSET = sys.argv.pop(1) if len(sys.argv) > 1 else None


def checksum_by_words(data, checksum_offset):
    """The PE checksum word by word, carry folded after every addition."""
    body = bytearray(data)
    body[checksum_offset:checksum_offset + 4] = bytes(4)
    if len(body) % 2:
        body.append(0)
    total = 0
    for i in range(0, len(body), 2):
        total += body[i] | body[i + 1] << 8
        total = (total & 0xFFFF) + (total >> 16)
    return (total + len(data)) & 0xFFFFFFFF


class Checksum(unittest.TestCase):
    def test_agrees_with_the_word_by_word_sum(self):
        rng = random.Random(7)
        for size in (0, 1, 2, 3, 64, 65, 1000, 4097):
            for fill in ("random", "ones", "zeros"):
                with self.subTest(size=size, fill=fill):
                    if fill == "random":
                        data = bytes(rng.randrange(256) for _ in range(size))
                    else:
                        data = (b"\xff" if fill == "ones" else b"\0") * size
                    offset = min(8, max(size - 4, 0))
                    self.assertEqual(pe.checksum(data, offset), checksum_by_words(data, offset))

    def test_the_checksum_field_does_not_count(self):
        data = bytearray(random.Random(3).randbytes(512))
        before = pe.checksum(data, 100)
        data[100:104] = b"\x12\x34\x56\x78"
        self.assertEqual(pe.checksum(data, 100), before)


class KeySetFile(unittest.TestCase):
    def write(self, text):
        fd, path = tempfile.mkstemp(suffix=".txt")
        with os.fdopen(fd, "w") as f:
            f.write(text)
        self.addCleanup(os.remove, path)
        return path

    def test_missing_values_are_named(self):
        with self.assertRaisesRegex(ValueError, "head-tag"):
            keyset.load(self.write("tail-tag = 1\n"))

    def test_wrong_key_size_is_refused(self):
        words = "head-tag = 1\ntail-tag = 2\ndriver-marker = 3\n"
        keys = "".join(f"{r}.n = {(1 << 1023) | 1:x}\n{r}.e = 10001\n" for r in keyset.KEY_BITS)
        with self.assertRaisesRegex(ValueError, "trailer key must have a 4096-bit modulus"):
            keyset.load(self.write(words + keys))


def tiny_image():
    """A PE32 image: headers up to 0x200, one section of 0x200 raw bytes."""
    data = bytearray(0x400)
    data[0:2] = b"MZ"
    pe.put_u32(data, 0x3C, 0x40)
    data[0x40:0x44] = b"PE\0\0"
    pe.put_u16(data, 0x46, 1)       # sections
    pe.put_u16(data, 0x54, 0xE0)    # optional header size
    pe.put_u16(data, 0x58, pe.PE32)
    pe.put_u32(data, 0x58 + 36, 0x200)  # file alignment
    pe.put_u32(data, 0x58 + 60, 0x200)  # size of headers
    pe.put_u32(data, 0x58 + 92, 16)     # directories
    section = 0x58 + 0xE0
    data[section:section + 8] = b".text\0\0\0"
    for i, value in enumerate((0x200, 0x1000, 0x200, 0x200)):
        pe.put_u32(data, section + 8 + 4 * i, value)
    data[0x200:0x400] = bytes((i * 5 + 1) & 0xFF for i in range(0x200))
    data[0x300:0x306] = bytes.fromhex("b82a000000c3")
    return data


class OverlayCode(unittest.TestCase):
    def test_code_changes_under_the_same_container_digest(self):
        data = tiny_image()
        attributes = signing.container_attributes(values={8: 5})
        entry = struct.pack("<IHHHH", 12 + 16 + len(attributes), signing.CERT_REVISION,
                            signing.CERT_TYPE_CONTAINER, 2, 20) + bytes(range(16)) + attributes
        signing._append_entry(data, entry)
        before = signing.container_digest(data, attributes)
        genuine = bytes(data[0x400:])

        signing.overlay_code(data, bytes.fromhex("b82a000000c3"), bytes.fromhex("b89a020000c3"))
        image = pe.PeImage(data)
        offset, size = image.cert_table
        self.assertEqual(offset, 0x160)  # right after the section table
        self.assertEqual(bytes(data[offset:offset + len(genuine)]), genuine)
        self.assertEqual(offset + size, 0x400)  # the table ends with the section
        self.assertEqual(bytes(data[0x300:0x306]), bytes.fromhex("b89a020000c3"))
        self.assertEqual(signing.container_digest(data, attributes), before)


class ReshapeSteps(unittest.TestCase):
    def test_grow_image_gives_the_last_section_a_tail_in_memory(self):
        data = tiny_image()
        pe.put_u32(data, 0x58 + 32, 0x200)  # section alignment
        pe.put_u32(data, 0x58 + 56, 0x1200)  # size of image
        signing.grow_image(data, 0x1001)
        section = pe.PeImage(data).sections[0]
        self.assertEqual(section.virtual_size, 0x1201)
        self.assertEqual(section.raw_size, 0x200)
        self.assertEqual(pe.u32(data, 0x58 + 56), 0x2400)  # 0x1000 + 0x1201, rounded to 0x200
        self.assertEqual(len(data), 0x400)

    def test_cert_dir_rewrites_one_half_of_the_entry(self):
        data = tiny_image()
        signing._append_entry(data, struct.pack("<IHH", 16, signing.CERT_REVISION, 2) + bytes(8))
        offset, size = pe.PeImage(data).cert_table
        signing.set_cert_dir(data, offset=0)
        self.assertEqual(pe.PeImage(data).cert_table, (0, size))
        signing.set_cert_dir(data, offset=offset, size=0)
        self.assertEqual(pe.PeImage(data).cert_table, (offset, 0))


@unittest.skipUnless(KEYSET, "no key set given")
class Rsa(unittest.TestCase):
    def setUp(self):
        self.keys = keyset.load(KEYSET)
        if any(k.d is None for k in self.keys.keys.values()):
            self.skipTest("the key set has no private keys")

    def test_signatures_open_to_what_was_signed(self):
        for role, key in self.keys.keys.items():
            with self.subTest(role=role):
                data = os.urandom(16 if role != "trailer" else 47)
                signature = key.sign_raw(data)
                self.assertEqual(len(signature), key.size)
                self.assertEqual(key.recover(signature), data)
                damaged = bytearray(signature)
                damaged[-1] ^= 1
                self.assertNotEqual(key.recover(bytes(damaged)), data)


if __name__ == "__main__":
    unittest.main()
