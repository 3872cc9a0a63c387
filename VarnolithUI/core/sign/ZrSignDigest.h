#pragma once
// The digests of the three signature kinds, each one walk over the file.
#include "core/sign/ZrImageHlp.h"

enum : DWORD {
    SIGNDIGEST_MD5_SIZE = 16,
    SIGNDIGEST_SHA256_SIZE = 32,
};

// SHA-256 from offset 0 to the trailer's end, with the checksum field, the
// certificate directory entry, the trailer's signature and (for native
// PE32 images with an INIT section and the marker) the driver block zeroed.
BOOL DigestTrailer(ImageHlpContext* context, BYTE (&digest)[SIGNDIGEST_SHA256_SIZE]);

// MD5 of the whole file without the checksum field, the certificate
// directory entry and every container entry, then the attribute records;
// in the same pass the PE checksum of the whole file.
BOOL DigestContainer(ImageHlpContext* context, const BYTE* attributes, DWORD attributesLength,
                     BYTE (&digest)[SIGNDIGEST_MD5_SIZE], DWORD* checksum);

// MD5 from offset 0 to the resource directory, with the checksum field and
// the certificate directory entry zeroed.
BOOL DigestResourceBlock(ImageHlpContext* context, BYTE (&digest)[SIGNDIGEST_MD5_SIZE]);
