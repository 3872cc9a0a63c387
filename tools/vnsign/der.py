"""Just enough DER to take an RSA private key apart."""


def read(buf, pos):
    """One element at pos: (tag, content, position after it)."""
    if pos + 2 > len(buf):
        raise ValueError("DER element truncated")
    tag = buf[pos]
    length = buf[pos + 1]
    pos += 2
    if length & 0x80:
        count = length & 0x7F
        length = int.from_bytes(buf[pos:pos + count], "big")
        pos += count
    if pos + length > len(buf):
        raise ValueError("DER element longer than its container")
    return tag, buf[pos:pos + length], pos + length


def sequence(buf):
    """The elements of a SEQUENCE as (tag, content) pairs."""
    tag, content, _ = read(buf, 0)
    if tag != 0x30:
        raise ValueError("DER: a SEQUENCE was expected")
    items, pos = [], 0
    while pos < len(content):
        t, c, pos = read(content, pos)
        items.append((t, c))
    return items


def rsa_private_numbers(der):
    """(n, e, d) from a PKCS #1 RSAPrivateKey or a PKCS #8 PrivateKeyInfo."""
    items = sequence(der)
    if len(items) >= 3 and items[1][0] == 0x30 and items[2][0] == 0x04:
        items = sequence(items[2][1])  # PKCS #8 wraps the PKCS #1 key
    ints = [int.from_bytes(c, "big") for t, c in items if t == 0x02]
    if len(ints) < 4:
        raise ValueError("not an RSA private key")
    return ints[1], ints[2], ints[3]
