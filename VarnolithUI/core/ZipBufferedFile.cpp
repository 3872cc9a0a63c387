#include "core/ZipBufferedFile.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace varnolith {

namespace {

const size_t kBufferSize = 1 << 20;

CZipBufferedFile* File(voidpf stream)
{
    return static_cast<CZipBufferedFile*>(stream);
}

voidpf ZCALLBACK OpenFunc(voidpf, const void* name, int mode)
{
    // The writer only ever creates its archive.
    if (!name || !(mode & ZLIB_FILEFUNC_MODE_CREATE))
        return nullptr;
    auto* file = new (std::nothrow) CZipBufferedFile(static_cast<const wchar_t*>(name));
    if (file && !file->IsOpen()) {
        delete file;
        return nullptr;
    }
    return file;
}

uLong ZCALLBACK ReadFunc(voidpf, voidpf stream, void* buf, uLong size)
{
    return File(stream)->Read(buf, size);
}

uLong ZCALLBACK WriteFunc(voidpf, voidpf stream, const void* buf, uLong size)
{
    return File(stream)->Write(buf, size);
}

ZPOS64_T ZCALLBACK TellFunc(voidpf, voidpf stream)
{
    return File(stream)->Tell();
}

long ZCALLBACK SeekFunc(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    return File(stream)->Seek(offset, origin) ? 0 : -1;
}

int ZCALLBACK CloseFunc(voidpf, voidpf stream)
{
    CZipBufferedFile* file = File(stream);
    bool ok = file->Close();
    delete file;
    return ok ? 0 : -1;
}

int ZCALLBACK ErrorFunc(voidpf, voidpf stream)
{
    return File(stream)->Failed() ? 1 : 0;
}

} // namespace

CZipBufferedFile::CZipBufferedFile(const wchar_t* path)
    : m_file(::CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr))
{
    if (m_file)
        m_buffer.resize(kBufferSize);
}

bool CZipBufferedFile::WriteAt(ULONGLONG offset, const BYTE* data, DWORD size)
{
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD done = 0;
    if (!::WriteFile(m_file.get(), data, size, &done, &at) || done != size) {
        m_failed = true;
        return false;
    }
    m_written = std::max(m_written, offset + size);
    return true;
}

bool CZipBufferedFile::Flush()
{
    bool ok = m_length == 0 || WriteAt(m_bufferStart, m_buffer.data(), static_cast<DWORD>(m_length));
    m_bufferStart += m_cursor;
    m_length = 0;
    m_cursor = 0;
    return ok;
}

ULONGLONG CZipBufferedFile::End() const
{
    return std::max(m_written, m_bufferStart + m_length);
}

ULONG CZipBufferedFile::Write(const void* data, ULONG size)
{
    if (!m_file || m_failed)
        return 0;
    const BYTE* bytes = static_cast<const BYTE*>(data);
    if (m_cursor + size > m_buffer.size()) {
        if (!Flush())
            return 0;
        if (size >= m_buffer.size()) {
            if (!WriteAt(m_bufferStart, bytes, size))
                return 0;
            m_bufferStart += size;
            return size;
        }
    }
    std::memcpy(m_buffer.data() + m_cursor, bytes, size);
    m_cursor += size;
    m_length = std::max(m_length, m_cursor);
    return size;
}

ULONG CZipBufferedFile::Read(void* data, ULONG size)
{
    if (!m_file || !Flush())
        return 0;
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(m_bufferStart);
    at.OffsetHigh = static_cast<DWORD>(m_bufferStart >> 32);
    DWORD done = 0;
    if (!::ReadFile(m_file.get(), data, size, &done, &at) && ::GetLastError() != ERROR_HANDLE_EOF) {
        m_failed = true;
        return 0;
    }
    m_bufferStart += done;
    return done;
}

bool CZipBufferedFile::Seek(ULONGLONG offset, int origin)
{
    if (!m_file)
        return false;
    ULONGLONG target = offset;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        target = Tell() + offset;
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        target = End() + offset;
    else if (origin != ZLIB_FILEFUNC_SEEK_SET)
        return false;
    // Patching a header still in the buffer needs no write.
    if (target >= m_bufferStart && target <= m_bufferStart + m_length) {
        m_cursor = static_cast<size_t>(target - m_bufferStart);
        return true;
    }
    if (!Flush())
        return false;
    m_bufferStart = target;
    return true;
}

bool CZipBufferedFile::Close()
{
    bool ok = m_file && Flush() && !m_failed;
    m_file.reset();
    return ok;
}

void FillBufferedZipFileFuncs(zlib_filefunc64_def& funcs)
{
    funcs.zopen64_file = OpenFunc;
    funcs.zread_file = ReadFunc;
    funcs.zwrite_file = WriteFunc;
    funcs.ztell64_file = TellFunc;
    funcs.zseek64_file = SeekFunc;
    funcs.zclose_file = CloseFunc;
    funcs.zerror_file = ErrorFunc;
    funcs.opaque = nullptr;
}

} // namespace varnolith
