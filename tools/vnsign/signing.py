"""The three signatures and the damage the tests need, as steps applied in
order to a file held in a bytearray."""

import hashlib
import struct

from . import pe
from .pe import PeError, PeImage, put_u16, put_u32, u32

TRAILER_SIZE = 664
TRAILER_VERSION = 1
TRAILER_SIG_OFFSET, TRAILER_SIG_SIZE = 144, 512
# DigestInfo head that precedes the SHA-256 value in a trailer signature.
TRAILER_DIGEST_PREFIX = bytes.fromhex("302d300906052b0e03021a05000420")

CERT_TYPE_CONTAINER = 0xF000
CERT_REVISION = 0x0100
RESOURCE_BLOCK_ID, RESOURCE_BLOCK_SIZE = 864, 128
DRIVER_BLOCK_OFFSET, DRIVER_BLOCK_SIZE = 128, 144


def round8(n):
    return (n + 7) & ~7


def zeroed(data, end, regions):
    """data[:end] with each (offset, length) region zeroed."""
    copy = bytearray(data[:end])
    for off, length in regions:
        copy[off:off + length] = bytes(len(copy[off:off + length]))
    return copy


def cert_entries(data, image):
    """(file offset, length, type) of each certificate-table entry."""
    offset, size = image.cert_table
    entries, pos = [], 0
    while offset and pos < size:
        length, _revision, ctype = struct.unpack_from("<IHH", data, offset + pos)
        if length < 8:
            raise PeError("certificate entry shorter than its header")
        entries.append((offset + pos, length, ctype))
        pos += round8(length)
    return entries


def fix_checksum(data):
    image = PeImage(data)
    put_u32(data, image.checksum_offset, pe.checksum(data, image.checksum_offset))


def _flip(data, offset):
    data[offset] ^= 0x5A


def _open_table_at_end(data):
    """The certificate table's offset, making an empty one at the end of the
    file (8-byte aligned) when there is none. Entries can only be appended to
    a table that ends the file."""
    image = PeImage(data)
    offset, size = image.cert_table
    if offset and size:
        if offset + size != len(data):
            raise PeError("the certificate table does not end the file")
        return offset
    data.extend(bytes(round8(len(data)) - len(data)))
    image.set_cert_table(len(data), 0)
    return len(data)


def _append_entry(data, entry, padding=b""):
    offset = _open_table_at_end(data)
    image = PeImage(data)
    pad = round8(len(entry)) - len(entry)
    fill = (padding * pad)[:pad] if padding else bytes(pad)
    data.extend(entry + fill)
    image.set_cert_table(offset, len(data) - offset)


# --- trailer -----------------------------------------------------------------

def sign_trailer(data, keys, bad=False, version=TRAILER_VERSION):
    """Puts a trailer just before the certificate table (or at the end)."""
    image = PeImage(data)
    table_offset, table_size = image.cert_table
    trailer = bytearray(TRAILER_SIZE)
    put_u32(trailer, 0, keys.head_tag)
    trailer[4:4 + 24] = b"Varnolith signed trailer"
    put_u16(trailer, 132, version)
    put_u32(trailer, 660, keys.tail_tag)
    if table_offset and table_size:
        if table_offset + table_size != len(data):
            raise PeError("the certificate table does not end the file")
        at = table_offset
        data[at:at] = trailer
        image.set_cert_table(table_offset + TRAILER_SIZE, table_size)
    else:
        at = len(data)
        data.extend(trailer)
    image = PeImage(data)
    regions = [(image.checksum_offset, 4), (image.cert_dir_offset, 8),
               (at + TRAILER_SIG_OFFSET, TRAILER_SIG_SIZE)]
    if image.driver_block_zeroed(keys.driver_marker):
        regions.append((DRIVER_BLOCK_OFFSET, DRIVER_BLOCK_SIZE))
    end = at + TRAILER_SIZE
    digest = hashlib.sha256(zeroed(data, end, regions)).digest()
    signature = keys.keys["trailer"].sign_raw(TRAILER_DIGEST_PREFIX + digest)
    data[at + TRAILER_SIG_OFFSET:at + TRAILER_SIG_OFFSET + TRAILER_SIG_SIZE] = signature
    if bad:
        _flip(data, at + TRAILER_SIG_OFFSET + 100)


# --- container ---------------------------------------------------------------

def _attribute(kind, payload):
    return struct.pack("<HH", kind, 4 + len(payload)) + payload


def container_attributes(texts=None, values=None, extra=None):
    """Attribute records: texts for types 4..7, 8-byte values for 8 and 9,
    raw (type, bytes) pairs that the check skips."""
    out = b""
    for kind, text in sorted((texts or {}).items()):
        out += _attribute(kind, (text + "\0").encode("utf-16-le"))
    for kind, value in sorted((values or {}).items()):
        out += _attribute(kind, struct.pack("<Q", value))
    for kind, payload in extra or []:
        out += _attribute(kind, payload)
    return out


def container_digest(data, attributes):
    """MD5 over the file without the checksum field, the certificate-table
    directory entry and every container entry, then the attribute records."""
    image = PeImage(data)
    skipped = [(image.checksum_offset, 4), (image.cert_dir_offset, 8)]
    skipped += [(off, round8(length)) for off, length, ctype in cert_entries(data, image)
                if ctype == CERT_TYPE_CONTAINER]
    md5 = hashlib.md5()
    pos = 0
    for off, length in sorted(skipped):
        md5.update(data[pos:off])
        pos = max(pos, off + length)
    md5.update(data[pos:])
    md5.update(attributes)
    return md5.digest()


def _raw_sections(image):
    return [s for s in image.sections if s.raw_size]


def _sections_end(image):
    return max((s.raw_pointer + s.raw_size for s in _raw_sections(image)), default=image.headers_end)


def _place_table(data, size, at):
    """Makes room for a certificate table of size bytes somewhere a signed
    file never has one and returns its offset:
      headers       over the header padding after the section table
      last-section  over the end of the last section's raw data, ending the file
      before-last   inserted before the last section's raw data, which moves
                    up by whole file-alignment units"""
    image = PeImage(data)
    if any(image.cert_table):
        raise PeError("the file already has a certificate table")
    sections = _raw_sections(image)
    if not sections:
        raise PeError("the image has no section with raw data")
    last = max(sections, key=lambda s: s.raw_pointer)
    if at == "headers":
        offset = round8(image.headers_end)
        if offset + size > min(s.raw_pointer for s in sections):
            raise PeError("no room for the table in the header padding")
    elif at == "last-section":
        offset = (last.raw_pointer + last.raw_size - 64) & ~7
        if offset <= last.raw_pointer or offset + size <= last.raw_pointer + last.raw_size:
            raise PeError("the last section is too short to overlap")
        del data[offset:]
        data.extend(bytes(size))
    elif at == "before-last":
        offset = last.raw_pointer
        alignment = u32(data, image.optional + 36) or 512
        block = (size + alignment - 1) // alignment * alignment
        data[offset:offset] = bytes(block)
        for s in image.sections:
            if s.raw_size and s.raw_pointer >= offset:
                put_u32(data, s.header_offset + 20, s.raw_pointer + block)
    else:
        raise PeError(f"unknown table place '{at}'")
    return offset


def sign_container(data, keys, kind=2, attributes=b"", bad=False, padding=b"", at=None):
    """Appends a container entry (type 0xF000) to the certificate table, or
    makes it the only entry of a table placed as _place_table says."""
    signature_size = keys.keys["container"].size
    record = 4 + signature_size
    length = 8 + record + len(attributes)
    head = struct.pack("<IHHHH", length, CERT_REVISION, CERT_TYPE_CONTAINER, kind, record)
    if at:
        offset = _place_table(data, round8(length), at)
        entry = head + bytes(signature_size) + attributes
        data[offset:offset + round8(length)] = entry + bytes(round8(length) - length)
        PeImage(data).set_cert_table(offset, round8(length))
    else:
        _open_table_at_end(data)
    # The new entry is left out of its own digest, so it can be made first.
    digest = container_digest(data, attributes)
    signature = keys.keys["container"].sign_raw(digest)
    if bad:
        signature = bytearray(signature)
        _flip(signature, 40)
    if at:
        data[offset + 12:offset + 12 + signature_size] = signature
    else:
        _append_entry(data, head + bytes(signature) + attributes, padding)


def overlay_code(data, find, put):
    """Rewrites the code of a container-signed file without changing its
    container digest: its table moves into the header padding, the genuine
    container first, then a second 0xF000 entry whose bytes lie over every
    section's raw data with find replaced by put; the bytes the table moved
    away from follow it."""
    if len(find) != len(put) or not find:
        raise PeError("find and put must be non-empty and of one length")
    image = PeImage(data)
    table_offset, table_size = image.cert_table
    if not table_offset or table_offset + table_size != len(data):
        raise PeError("the file has no certificate table at its end")
    first = next((e for e in cert_entries(data, image) if e[2] == CERT_TYPE_CONTAINER), None)
    if not first:
        raise PeError("the file has no container")
    genuine = bytes(data[first[0]:first[0] + round8(first[1])])
    original = bytes(data[:table_offset])
    at = round8(image.headers_end)
    sections = _raw_sections(image)
    second_start = at + len(genuine)
    if not sections or second_start + 8 > min(s.raw_pointer for s in sections):
        raise PeError("no room for the container in the header padding")
    end = round8(_sections_end(image))
    changed = bytearray(original[:end].ljust(end, b"\0"))
    code_start = min(s.raw_pointer for s in sections)
    body = bytes(changed[code_start:])
    if find not in body:
        raise PeError("the bytes to replace are not in the sections")
    changed[code_start:] = body.replace(find, put)
    second = struct.pack("<IHH", end - second_start, CERT_REVISION, CERT_TYPE_CONTAINER)
    second += bytes(changed[second_start + 8:end])
    data[:] = original[:at] + genuine + second + original[at:]
    PeImage(data).set_cert_table(at, len(genuine) + len(second))


def add_cert_entry(data, ctype, length):
    """A certificate entry of another type (its contents are filler)."""
    body = bytes((i * 7) & 0xFF for i in range(max(length, 8) - 8))
    _append_entry(data, struct.pack("<IHH", length, CERT_REVISION, ctype) + body)


# --- resource block ----------------------------------------------------------

def sign_resource(data, keys, bad=False):
    """Writes the signature into the 128-byte RCDATA resource 864, which the
    image must already carry."""
    image = PeImage(data)
    found = image.find_resource(pe.RT_RCDATA, RESOURCE_BLOCK_ID)
    if not found:
        raise PeError("the image has no RCDATA resource 864 to sign into")
    directory, _entry, block, size = found
    if size != RESOURCE_BLOCK_SIZE:
        raise PeError(f"RCDATA resource 864 holds {size} bytes, not {RESOURCE_BLOCK_SIZE}")
    regions = [(image.checksum_offset, 4), (image.cert_dir_offset, 8)]
    digest = hashlib.md5(zeroed(data, directory, regions)).digest()
    signature = bytearray(keys.keys["resource"].sign_raw(digest))
    if bad:
        _flip(signature, 17)
    data[block:block + RESOURCE_BLOCK_SIZE] = signature


def resize_resource_block(data, size):
    """Changes the size that the data entry of resource 864 declares."""
    image = PeImage(data)
    found = image.find_resource(pe.RT_RCDATA, RESOURCE_BLOCK_ID)
    if not found:
        raise PeError("the image has no RCDATA resource 864")
    put_u32(data, found[1] + 4, size)


# --- driver-like images ------------------------------------------------------

def make_driver(data, keys, marker=True):
    """Turns an image into a native PE32 image with an INIT section whose PE
    header starts after a driver block at offset 128."""
    image = PeImage(data)
    if image.pe32_plus:
        raise PeError("driver blocks belong to PE32 images")
    start = 0x118
    headers = bytes(data[image.nt:image.headers_end])
    first_raw = min((s.raw_pointer for s in image.sections if s.raw_size), default=len(data))
    if start + len(headers) > first_raw:
        raise PeError("no room to move the PE header behind a driver block")
    data[image.nt:image.headers_end] = bytes(len(headers))
    data[0x40:start] = bytes(start - 0x40)
    data[start:start + len(headers)] = headers
    put_u32(data, 0x3C, start)
    block = bytes((i * 13 + 1) & 0xFF for i in range(DRIVER_BLOCK_SIZE))
    data[DRIVER_BLOCK_OFFSET:DRIVER_BLOCK_OFFSET + DRIVER_BLOCK_SIZE] = block
    if marker:
        put_u32(data, DRIVER_BLOCK_OFFSET, keys.driver_marker)
    image = PeImage(data)
    put_u16(data, image.subsystem_offset, pe.SUBSYSTEM_NATIVE)
    last = image.sections[-1]
    data[last.header_offset:last.header_offset + 8] = b"INIT\0\0\0\0"


def add_overlay(data, size):
    """Appends size bytes of varied data after the image (grows a file for
    benchmarks without touching its sections)."""
    block = hashlib.sha256(b"overlay").digest() * 2048  # 64 KiB
    whole, rest = divmod(size, len(block))
    data.extend(block * whole + block[:rest])


def set_cert_dir(data, offset=None, size=None):
    """Rewrites the offset and/or the size of the certificate-table
    directory entry; the table's bytes stay where they are."""
    image = PeImage(data)
    old_offset, old_size = image.cert_table
    image.set_cert_table(old_offset if offset is None else offset, old_size if size is None else size)


def grow_image(data, size):
    """Gives the last section size bytes more in memory than its raw data
    holds (zero-filled, as uninitialised data), and SizeOfImage with it."""
    image = PeImage(data)
    if not image.sections:
        raise PeError("the image has no section")
    last = max(image.sections, key=lambda s: s.virtual_address)
    virtual_size = (last.virtual_size or last.raw_size) + size
    put_u32(data, last.header_offset + 8, virtual_size)
    alignment = u32(data, image.optional + 32) or 4096
    end = last.virtual_address + virtual_size
    put_u32(data, image.optional + 56, (end + alignment - 1) // alignment * alignment)


def poke(data, offset, payload):
    if offset + len(payload) > len(data):
        raise PeError("poke past the end of the file")
    data[offset:offset + len(payload)] = payload


def set_checksum(data, mode):
    image = PeImage(data)
    computed = pe.checksum(data, image.checksum_offset)
    value = {"fix": computed, "zero": 0, "wrong": computed ^ 0x10}[mode]
    put_u32(data, image.checksum_offset, value)
