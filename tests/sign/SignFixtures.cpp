#include "SignFixtures.h"

#include "SuiteTest.h"
#include "atl/UniqueHandle.h"

#include <cstring>

namespace vntest {

std::wstring FixturePath(const std::wstring& name)
{
    return SuiteDir() + L"SignFixtures\\" + name + L".dll";
}

bool FileExists(const std::wstring& path)
{
    DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<BYTE> ReadFileBytes(const std::wstring& path)
{
    atl::UniqueFile file(
        ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    std::vector<BYTE> bytes;
    LARGE_INTEGER size;
    if (!file || !::GetFileSizeEx(file.get(), &size))
        return bytes;
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD done = 0;
    if (!bytes.empty()
        && (!::ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr)
            || done != bytes.size()))
        bytes.clear();
    return bytes;
}

bool WriteFileBytes(const std::wstring& path, const std::vector<BYTE>& bytes)
{
    atl::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD done = 0;
    return file
        && (bytes.empty()
            || (::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr)
                && done == bytes.size()));
}

CheckOutcome RunCheck(const std::wstring& path, DWORD bufferSize)
{
    CheckOutcome out;
    out.buffer.assign(bufferSize, 0xCC);
    out.info.buffer = out.buffer.empty() ? nullptr : out.buffer.data();
    out.info.bufferSize = bufferSize;
    SetThreadAppError(0xdead, __FILE__, __LINE__, L"marker");
    out.ran = CheckFileSignature(path.c_str(), &out.info, &out.verdict);
    if (ThreadErrorNode* node = GetThreadErrorRecord()) {
        out.kind = node->record.kind;
        out.code = node->record.code;
        out.text = node->record.text;
    }
    return out;
}

DWORD GetU32(const std::vector<BYTE>& bytes, size_t offset)
{
    DWORD v = 0;
    if (offset + 4 <= bytes.size())
        memcpy(&v, bytes.data() + offset, 4);
    return v;
}

void PutU32(std::vector<BYTE>& bytes, size_t offset, DWORD value)
{
    if (offset + 4 <= bytes.size())
        memcpy(bytes.data() + offset, &value, 4);
}

void PutU16(std::vector<BYTE>& bytes, size_t offset, WORD value)
{
    if (offset + 2 <= bytes.size())
        memcpy(bytes.data() + offset, &value, 2);
}

bool ReadPeLayout(const std::vector<BYTE>& file, PeLayout* l)
{
    if (file.size() < 64 || file[0] != 'M' || file[1] != 'Z')
        return false;
    l->nt = GetU32(file, 0x3C);
    if (l->nt + 24 > file.size() || GetU32(file, l->nt) != IMAGE_NT_SIGNATURE)
        return false;
    l->sections = static_cast<WORD>(file[l->nt + 6] | (file[l->nt + 7] << 8));
    l->optionalSize = static_cast<WORD>(file[l->nt + 20] | (file[l->nt + 21] << 8));
    l->optional = l->nt + 24;
    l->pe32Plus = file[l->optional] == 0x0B && file[l->optional + 1] == 0x02;
    DWORD directories = l->optional + (l->pe32Plus ? 112 : 96);
    l->checksumOffset = l->optional + 64;
    l->certDirOffset = directories + 4 * 8;
    l->certTableOffset = GetU32(file, l->certDirOffset);
    l->certTableSize = GetU32(file, l->certDirOffset + 4);
    l->resourceRva = GetU32(file, directories + 2 * 8);
    l->sectionTable = l->optional + l->optionalSize;
    return true;
}

namespace {

bool RvaToFileOffset(const std::vector<BYTE>& file, const PeLayout& l, DWORD rva, DWORD* offset)
{
    for (WORD i = 0; i < l.sections; ++i) {
        size_t header = l.sectionTable + 40u * i;
        if (header + 40 > file.size())
            return false;
        DWORD va = GetU32(file, header + 12), raw = GetU32(file, header + 16),
              ptr = GetU32(file, header + 20);
        if (rva >= va && rva < va + raw) {
            *offset = ptr + (rva - va);
            return true;
        }
    }
    return false;
}

// The entry of a resource directory with a numeric id (any id when id is 0).
DWORD FindEntry(const std::vector<BYTE>& file, DWORD directory, DWORD id)
{
    if (directory + 16 > file.size())
        return 0;
    DWORD count = (file[directory + 12] | file[directory + 13] << 8)
        + (file[directory + 14] | file[directory + 15] << 8);
    for (DWORD i = 0; i < count; ++i) {
        DWORD entry = directory + 16 + 8 * i;
        DWORD name = GetU32(file, entry);
        if (!(name & 0x80000000) && (id == 0 || name == id))
            return entry;
    }
    return 0;
}

} // namespace

bool FindBlockResource(const std::vector<BYTE>& file, BlockResourcePath* p)
{
    PeLayout l;
    if (!ReadPeLayout(file, &l) || !RvaToFileOffset(file, l, l.resourceRva, &p->root))
        return false;
    p->typeEntry = FindEntry(file, p->root, 10);
    if (!p->typeEntry)
        return false;
    p->nameEntry = FindEntry(file, p->root + (GetU32(file, p->typeEntry + 4) & 0x7FFFFFFF), 864);
    if (!p->nameEntry)
        return false;
    p->langEntry = FindEntry(file, p->root + (GetU32(file, p->nameEntry + 4) & 0x7FFFFFFF), 0);
    if (!p->langEntry)
        return false;
    p->dataEntry = p->root + GetU32(file, p->langEntry + 4);
    return RvaToFileOffset(file, l, GetU32(file, p->dataEntry), &p->dataOffset);
}

} // namespace vntest
