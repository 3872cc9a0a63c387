#include "core/util/ZipArchiveWriter.h"

// zip.h first: iowin32.h uses its types.
#include <minizip/zip.h>
#include <minizip/iowin32.h>

#include <cstring>

namespace varnolith {

namespace {

const DWORD kReadChunk = 1 << 20;
const uInt kDeflateOut = 256 * 1024;
// General-purpose flag bit 11: the entry name is UTF-8.
const uLong kUtf8NameFlag = 1 << 11;
// "Made by" NTFS (host 11 as Info-ZIP readers number it), format 2.0: the
// external attributes are Windows attributes, so folders list as folders,
// and the names are taken as the UTF-8 flag says (for FAT archives some
// readers convert them from an OEM code page regardless).
const uLong kMadeByNtfs = (11 << 8) | 20;

const wchar_t* const kStoredEndings[] = {L".Z", L".zip", L".zoo", L".arc", L".lzh", L".arj", L".gz", L".tgz"};

zipFile Zip(void* handle)
{
    return static_cast<zipFile>(handle);
}

zip_fileinfo EntryInfo(const ZipEntryFacts& facts)
{
    zip_fileinfo info;
    std::memset(&info, 0, sizeof(info));
    FILETIME local = {};
    WORD date = 0, time = 0;
    if (::FileTimeToLocalFileTime(&facts.lastWrite, &local) && ::FileTimeToDosDateTime(&local, &date, &time))
        info.dosDate = (static_cast<uLong>(date) << 16) | time;
    else
        info.tmz_date = {0, 0, 0, 1, 0, 1980};
    info.external_fa = facts.attributes & 0xFF;
    return info;
}

} // namespace

bool IsStoredFileName(const wchar_t* name)
{
    size_t length = name ? wcslen(name) : 0;
    for (const wchar_t* ending : kStoredEndings) {
        size_t n = wcslen(ending);
        if (length >= n && ::lstrcmpiW(name + length - n, ending) == 0)
            return true;
    }
    return false;
}

// Deflated entries are written raw: the writer's own stream is set up once
// for the archive, where minizip would make and free one per entry.
struct CZipArchiveWriter::Deflater {
    z_stream stream = {};
    bool ready = false;
    std::vector<BYTE> out;

    ~Deflater()
    {
        if (ready)
            deflateEnd(&stream);
    }
    bool Start()
    {
        if (ready)
            return deflateReset(&stream) == Z_OK;
        ready = deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, DEF_MEM_LEVEL,
                             Z_DEFAULT_STRATEGY) == Z_OK;
        out.resize(kDeflateOut);
        return ready;
    }
};

// Where an entry's bytes come from: a file read into the writer's buffer in
// pieces, no further than the size given, or a block of memory.
class CZipArchiveWriter::Source {
public:
    Source(HANDLE file, ULONGLONG size, std::vector<BYTE>* buffer) : m_file(file), m_left(size), m_buffer(buffer) {}
    Source(const BYTE* data, size_t size) : m_data(data), m_left(size) {}

    // The next piece, or null at the end. A read that fails ends the entry
    // where it stands: it stays whole as far as it goes, its checksum
    // matching its contents.
    const BYTE* Next(DWORD* got)
    {
        *got = 0;
        const DWORD want = m_left > kReadChunk ? kReadChunk : static_cast<DWORD>(m_left);
        if (want == 0)
            return nullptr;
        if (!m_file) {
            const BYTE* piece = m_data;
            m_data += want;
            m_left -= want;
            *got = want;
            return piece;
        }
        if (m_buffer->size() < kReadChunk)
            m_buffer->resize(kReadChunk);
        if (!::ReadFile(m_file, m_buffer->data(), want, got, nullptr) || *got == 0) {
            *got = 0;
            m_left = 0;
            return nullptr;
        }
        m_left -= *got;
        return m_buffer->data();
    }
    bool AtEnd() const { return m_left == 0; }

private:
    HANDLE m_file = nullptr;
    const BYTE* m_data = nullptr;
    ULONGLONG m_left;
    std::vector<BYTE>* m_buffer = nullptr;
};

CZipArchiveWriter::CZipArchiveWriter() : m_deflater(std::make_unique<Deflater>()) {}

CZipArchiveWriter::~CZipArchiveWriter()
{
    if (m_zip)
        zipClose(Zip(m_zip), nullptr);
}

bool CZipArchiveWriter::Create(const wchar_t* path)
{
    if (m_zip || !path || !*path)
        return false;
    zlib_filefunc64_def io;
    fill_win32_filefunc64W(&io);
    m_zip = zipOpen2_64(path, APPEND_STATUS_CREATE, nullptr, &io);
    return m_zip != nullptr;
}

bool CZipArchiveWriter::OpenEntry(const atl::CString& name, const ZipEntryFacts& facts, bool compress, bool large)
{
    if (!m_zip)
        return false;
    std::string utf8 = atl::ToUtf8(name.c_str());
    zip_fileinfo info = EntryInfo(facts);
    // Deflated data comes ready-made (raw) from the writer's own stream.
    int method = compress ? Z_DEFLATED : 0;
    int level = compress ? Z_DEFAULT_COMPRESSION : 0;
    int raw = compress ? 1 : 0;
    int result = zipOpenNewFileInZip4_64(Zip(m_zip), utf8.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                         level, raw, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                         kMadeByNtfs, kUtf8NameFlag, large ? 1 : 0);
    if (result != ZIP_OK) {
        m_writeFailed = true;
        return false;
    }
    return true;
}

bool CZipArchiveWriter::AddFolder(const atl::CString& name, const ZipEntryFacts& facts)
{
    if (!OpenEntry(name, facts, false, false))
        return false;
    if (zipCloseFileInZip(Zip(m_zip)) != ZIP_OK) {
        m_writeFailed = true;
        return false;
    }
    return true;
}

bool CZipArchiveWriter::AddFile(const atl::CString& name, HANDLE file, ULONGLONG size, const ZipEntryFacts& facts)
{
    Source source(file, size, &m_buffer);
    return AddFrom(name, source, size, facts);
}

bool CZipArchiveWriter::AddMemoryFile(const atl::CString& name, const BYTE* data, size_t size,
                                      const ZipEntryFacts& facts)
{
    Source source(data, size);
    return AddFrom(name, source, size, facts);
}

bool CZipArchiveWriter::AddFrom(const atl::CString& name, Source& source, ULONGLONG size, const ZipEntryFacts& facts)
{
    const bool compress = !IsStoredFileName(name.c_str());
    if (!OpenEntry(name, facts, compress, size >= 0xFFFFFFFFull))
        return false;
    const bool ok = compress ? CopyDeflated(source) : CopyStored(source);
    if (!ok)
        m_writeFailed = true;
    return ok;
}

bool CZipArchiveWriter::CopyStored(Source& source)
{
    bool ok = true;
    DWORD got = 0;
    for (const BYTE* piece = source.Next(&got); ok && piece; piece = source.Next(&got))
        ok = zipWriteInFileInZip(Zip(m_zip), piece, got) == ZIP_OK;
    return zipCloseFileInZip(Zip(m_zip)) == ZIP_OK && ok;
}

bool CZipArchiveWriter::CopyDeflated(Source& source)
{
    z_stream& z = m_deflater->stream;
    bool ok = m_deflater->Start();
    uLong crc = crc32(0, nullptr, 0);
    ULONGLONG total = 0;
    bool end = false;
    while (ok) {
        if (!end && z.avail_in == 0) {
            DWORD got = 0;
            const BYTE* piece = source.Next(&got);
            // The last piece is known without a further read to find it.
            end = !piece || source.AtEnd();
            if (got) // a null piece would restart the checksum
                crc = crc32(crc, piece, got);
            total += got;
            z.next_in = const_cast<Bytef*>(piece);
            z.avail_in = got;
        }
        z.next_out = m_deflater->out.data();
        z.avail_out = kDeflateOut;
        int result = deflate(&z, end ? Z_FINISH : Z_NO_FLUSH);
        if (result == Z_STREAM_ERROR) {
            ok = false;
            break;
        }
        uInt produced = kDeflateOut - z.avail_out;
        if (produced && zipWriteInFileInZip(Zip(m_zip), m_deflater->out.data(), produced) != ZIP_OK)
            ok = false;
        if (result == Z_STREAM_END)
            break;
    }
    return zipCloseFileInZipRaw64(Zip(m_zip), total, crc) == ZIP_OK && ok;
}

bool CZipArchiveWriter::Close()
{
    if (!m_zip)
        return false;
    int result = zipClose(Zip(m_zip), nullptr);
    m_zip = nullptr;
    if (result != ZIP_OK)
        m_writeFailed = true;
    return !m_writeFailed;
}

} // namespace varnolith
