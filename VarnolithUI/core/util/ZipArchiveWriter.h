#pragma once
// One ZIP archive being written: folder and file entries, deflated or stored,
// names in UTF-8. Remembers whether anything failed to reach the archive.
#include "atl/CString.h"

#include <windows.h>

#include <memory>
#include <vector>

namespace varnolith {

class CZipArchiveWriter {
public:
    CZipArchiveWriter();
    ~CZipArchiveWriter(); // closes an archive still open
    CZipArchiveWriter(const CZipArchiveWriter&) = delete;
    CZipArchiveWriter& operator=(const CZipArchiveWriter&) = delete;

    // Creates (or replaces) the archive file.
    bool Create(const wchar_t* path);

    // An entry for a folder; its times and attributes come from find data.
    bool AddFolder(const atl::CString& name, const WIN32_FIND_DATAW& found);
    // An entry with the contents of a file; FALSE without an entry when the
    // file cannot be opened. A file of a compressed type is stored.
    bool AddFile(const atl::CString& name, const wchar_t* path, const WIN32_FIND_DATAW& found);

    // Writes the central directory; FALSE when that or any entry failed to
    // be written.
    bool Close();

private:
    struct Deflater;

    bool OpenEntry(const atl::CString& name, const WIN32_FIND_DATAW& found, bool compress, bool large);
    bool CopyStored(HANDLE file);
    bool CopyDeflated(HANDLE file);

    void* m_zip = nullptr;
    bool m_writeFailed = false;
    std::vector<BYTE> m_buffer;
    // One deflate state for every entry of the archive, reset between them.
    std::unique_ptr<Deflater> m_deflater;
};

// Files of these types are compressed already: stored as they are.
bool IsStoredFileName(const wchar_t* name);

} // namespace varnolith
