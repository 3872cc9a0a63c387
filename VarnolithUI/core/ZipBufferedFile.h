#pragma once
// The archive file under the ZIP writer: a Win32 file behind a write-back
// buffer. The writer puts each header field down separately and goes back
// to patch each entry's header, so unbuffered every field would be a system
// call of its own.
#include "atl/UniqueHandle.h"

#include <windows.h>

#include <vector>

// zip.h first: ioapi.h needs zlib's types.
#include <minizip/zip.h>

namespace varnolith {

class CZipBufferedFile {
public:
    // Creates (or replaces) the file; IsOpen tells whether that worked.
    explicit CZipBufferedFile(const wchar_t* path);
    CZipBufferedFile(const CZipBufferedFile&) = delete;
    CZipBufferedFile& operator=(const CZipBufferedFile&) = delete;

    bool IsOpen() const noexcept { return static_cast<bool>(m_file); }
    ULONG Write(const void* data, ULONG size);
    ULONG Read(void* data, ULONG size);
    ULONGLONG Tell() const noexcept { return m_bufferStart + m_cursor; }
    bool Seek(ULONGLONG offset, int origin);
    // Writes what is buffered and closes; FALSE when anything failed.
    bool Close();
    bool Failed() const noexcept { return m_failed; }

private:
    bool Flush();
    bool WriteAt(ULONGLONG offset, const BYTE* data, DWORD size);
    ULONGLONG End() const;

    atl::UniqueFile m_file;
    std::vector<BYTE> m_buffer;
    // File offset of the buffer's first byte; the buffer holds m_length bytes
    // not yet written, and the position is m_cursor bytes into it.
    ULONGLONG m_bufferStart = 0;
    size_t m_length = 0;
    size_t m_cursor = 0;
    ULONGLONG m_written = 0; // end of what reached the file
    bool m_failed = false;
};

// minizip's file functions over CZipBufferedFile; the file name they open
// is a wide path.
void FillBufferedZipFileFuncs(zlib_filefunc64_def& funcs);

} // namespace varnolith
