#pragma once
// ScanCache.zip of the feedback package: the suite's scan cache under the
// common application-data folder, with the machine id.
#include "atl/CString.h"

namespace varnolith {

extern const wchar_t* const kScanCacheArchiveName; // "ScanCache.zip"

// Packs <common data>\corvane\ScanCache into archiveFolder\ScanCache.zip
// with mid.txt (the bytes FF FE, then the id in UTF-16LE) as its top-level
// entry, made from memory. Every user may write into the cache: nothing is
// written into it or deleted from it, a mid.txt found there is neither
// packed nor touched, and the folder is packed only when neither it nor
// corvane above it is a junction or link (both are held open while it is
// packed, so neither can be swapped for one meanwhile); otherwise the
// archive holds mid.txt alone. archiveFolder becomes the archive's path.
// FALSE when the archive could not be written.
bool MakeScanCacheArchive(const atl::CString& commonDataFolder, const atl::CString& machineId,
                          atl::CString& archiveFolder);

} // namespace varnolith
