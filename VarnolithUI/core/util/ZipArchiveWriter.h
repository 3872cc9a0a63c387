#pragma once
// One ZIP archive being written: folder and file entries, deflated or stored,
// names in UTF-8. Remembers whether anything failed to reach the archive.
#include "atl/CString.h"

#include <windows.h>

#include <memory>
#include <vector>

namespace varnolith {

// What an entry records besides its name and contents.
struct ZipEntryFacts {
    FILETIME lastWrite;
    DWORD attributes;
};

class CZipArchiveWriter {
public:
    CZipArchiveWriter();
    ~CZipArchiveWriter(); // closes an archive still open
    CZipArchiveWriter(const CZipArchiveWriter&) = delete;
    CZipArchiveWriter& operator=(const CZipArchiveWriter&) = delete;

    // Creates (or replaces) the archive file.
    bool Create(const wchar_t* path);

    bool AddFolder(const atl::CString& name, const ZipEntryFacts& facts);
    // An entry with at most size bytes of an open file, read from where its
    // pointer stands: a file that grows meanwhile adds nothing. A name of a
    // compressed type is stored, any other deflated.
    bool AddFile(const atl::CString& name, HANDLE file, ULONGLONG size, const ZipEntryFacts& facts);
    // An entry made from bytes in memory, stored or deflated alike.
    bool AddMemoryFile(const atl::CString& name, const BYTE* data, size_t size, const ZipEntryFacts& facts);

    // Writes the central directory; FALSE when that or any entry failed to
    // be written.
    bool Close();

private:
    struct Deflater;
    class Source;

    bool OpenEntry(const atl::CString& name, const ZipEntryFacts& facts, bool compress, bool large);
    bool AddFrom(const atl::CString& name, Source& source, ULONGLONG size, const ZipEntryFacts& facts);
    bool CopyStored(Source& source);
    bool CopyDeflated(Source& source);

    void* m_zip = nullptr;
    bool m_writeFailed = false;
    std::vector<BYTE> m_buffer;
    // One deflate state for every entry of the archive, reset between them.
    std::unique_ptr<Deflater> m_deflater;
};

// Files of these types are compressed already: stored as they are.
bool IsStoredFileName(const wchar_t* name);

} // namespace varnolith
