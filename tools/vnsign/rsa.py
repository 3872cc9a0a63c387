"""RSA with PKCS #1 v1.5 block type 1 formatting, on plain integers."""


class RsaKey:
    def __init__(self, n, e, d=None):
        self.n, self.e, self.d = n, e, d

    @property
    def size(self):
        return (self.n.bit_length() + 7) // 8

    def sign_raw(self, data):
        """The private-key operation on 00 01 FF.. 00 || data."""
        if self.d is None:
            raise ValueError("the key set holds no private exponent for this key")
        k = self.size
        if len(data) > k - 11:
            raise ValueError("data too long for the key")
        block = b"\x00\x01" + b"\xff" * (k - 3 - len(data)) + b"\x00" + bytes(data)
        signature = pow(int.from_bytes(block, "big"), self.d, self.n).to_bytes(k, "big")
        if self.recover(signature) != bytes(data):
            raise ValueError("the key's private and public halves do not match")
        return signature

    def recover(self, signature):
        """The public-key operation with the formatting removed, or None."""
        k = self.size
        block = pow(int.from_bytes(signature, "big"), self.e, self.n).to_bytes(k, "big")
        if block[:2] != b"\x00\x01":
            return None
        end = block.find(b"\x00", 2)
        if end < 10 or any(b != 0xFF for b in block[2:end]):
            return None
        return block[end + 1:]
