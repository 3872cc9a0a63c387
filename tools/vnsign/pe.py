"""The parts of a PE/COFF image that the signatures touch, read from a
bytearray that the caller edits in place."""

import struct

PE32, PE32_PLUS = 0x10B, 0x20B
RT_RCDATA = 10
SUBSYSTEM_NATIVE = 1


class PeError(ValueError):
    pass


def u16(data, off):
    return struct.unpack_from("<H", data, off)[0]


def u32(data, off):
    return struct.unpack_from("<I", data, off)[0]


def put_u16(data, off, value):
    struct.pack_into("<H", data, off, value & 0xFFFF)


def put_u32(data, off, value):
    struct.pack_into("<I", data, off, value & 0xFFFFFFFF)


class Section:
    def __init__(self, data, off):
        self.header_offset = off
        self.name = bytes(data[off:off + 8])
        (self.virtual_size, self.virtual_address, self.raw_size,
         self.raw_pointer) = struct.unpack_from("<IIII", data, off + 8)

    def holds(self, rva, length):
        start = rva - self.virtual_address
        limit = min(self.raw_size, self.virtual_size or self.raw_size)
        return 0 <= start and start + length <= limit


class PeImage:
    """Offsets into one image. Re-create it after moving headers."""

    def __init__(self, data):
        self.data = data
        if len(data) < 64 or data[:2] != b"MZ":
            raise PeError("no MZ header")
        self.nt = u32(data, 0x3C)
        if self.nt + 24 > len(data) or data[self.nt:self.nt + 4] != b"PE\0\0":
            raise PeError("no PE signature")
        coff = self.nt + 4
        self.section_count = u16(data, coff + 2)
        self.optional_size = u16(data, coff + 16)
        self.optional = self.nt + 24
        self.magic = u16(data, self.optional)
        if self.magic not in (PE32, PE32_PLUS):
            raise PeError(f"optional header magic {self.magic:#x}")
        self.pe32_plus = self.magic == PE32_PLUS
        # Fixed places of the optional header (PE/COFF specification).
        self.checksum_offset = self.optional + 64
        self.subsystem_offset = self.optional + 68
        directories = self.optional + (112 if self.pe32_plus else 96)
        self.resource_dir_offset = directories + 2 * 8
        self.cert_dir_offset = directories + 4 * 8
        table = self.optional + self.optional_size
        self.sections = [Section(data, table + 40 * i) for i in range(self.section_count)]
        self.headers_end = table + 40 * self.section_count

    @property
    def subsystem(self):
        return u16(self.data, self.subsystem_offset)

    def directory(self, entry_offset):
        if entry_offset + 8 > self.optional + self.optional_size:
            return 0, 0
        return struct.unpack_from("<II", self.data, entry_offset)

    @property
    def cert_table(self):
        """(file offset, size) of the certificate table."""
        return self.directory(self.cert_dir_offset)

    def set_cert_table(self, offset, size):
        if self.cert_dir_offset + 8 > self.optional + self.optional_size:
            raise PeError("the optional header has no certificate-table entry")
        struct.pack_into("<II", self.data, self.cert_dir_offset, offset, size)

    def rva_to_offset(self, rva, length=1):
        for s in self.sections:
            if s.holds(rva, length):
                return s.raw_pointer + rva - s.virtual_address
        raise PeError(f"RVA {rva:#x} (+{length}) lies in no section")

    def has_section(self, name):
        want = name.encode("ascii") + b"\0"
        return any(s.name.startswith(want) for s in self.sections)

    # Resources: root -> type -> name -> language -> data entry.
    def _resource_child(self, base, directory, wanted):
        named, numbered = struct.unpack_from("<HH", self.data, base + directory + 12)
        entries = base + directory + 16
        for i in range(named + numbered):
            ident, target = struct.unpack_from("<II", self.data, entries + 8 * i)
            if ident & 0x80000000:
                continue  # a named entry
            if wanted is None or ident == wanted:
                return target
        return None

    def find_resource(self, type_id, name_id):
        """(resource directory file offset, data entry file offset, data file
        offset, size) of the first language of a numbered resource, or None."""
        rva, size = self.directory(self.resource_dir_offset)
        if not rva or not size:
            return None
        base = self.rva_to_offset(rva, 16)
        node = 0
        for wanted, leaf in ((type_id, False), (name_id, False), (None, True)):
            target = self._resource_child(base, node, wanted)
            if target is None:
                return None
            is_directory = bool(target & 0x80000000)
            if is_directory == leaf:
                return None
            node = target & 0x7FFFFFFF
        entry = base + node
        data_rva, data_size = struct.unpack_from("<II", self.data, entry)
        return base, entry, self.rva_to_offset(data_rva, data_size), data_size

    def driver_block_zeroed(self, marker):
        """Whether the 144 bytes at offset 128 are left out of trailer digests:
        a PE32 native image with an INIT section and the marker at 128, whose
        PE header starts after that block."""
        return (not self.pe32_plus and self.subsystem == SUBSYSTEM_NATIVE
                and self.has_section("INIT") and self.nt >= 128 + 144
                and u32(self.data, 128) == marker)


def checksum(data, checksum_offset):
    """The standard PE image checksum: the 16-bit words of the file with the
    checksum field taken as zero, added with end-around carry, plus the
    file's length."""
    body = bytearray(data)
    body[checksum_offset:checksum_offset + 4] = b"\0\0\0\0"
    if len(body) % 2:
        body.append(0)
    # Sum of words with end-around carry == the number they form, mod 0xFFFF.
    number = int.from_bytes(body, "little")
    folded = 0 if number == 0 else (number % 0xFFFF or 0xFFFF)
    return (folded + len(data)) & 0xFFFFFFFF
