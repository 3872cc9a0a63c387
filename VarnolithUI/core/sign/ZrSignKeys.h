#pragma once
// The public keys of the suite's signatures (the build's configuration) and
// the RSA public-key operation that opens a signature with one of them.
#include <windows.h>

#include <cstddef>

enum class SignKey { Trailer, Container, Resource };

enum : size_t { SIGNKEY_MAX_BYTES = 512 }; // the 4096-bit trailer key

// The data signed into signature (PKCS #1 block type 1 formatting removed),
// at most SIGNKEY_MAX_BYTES. False when the signature does not open.
bool OpenSignature(SignKey key, const BYTE* signature, size_t length, BYTE (&data)[SIGNKEY_MAX_BYTES],
                   size_t* dataLength);
