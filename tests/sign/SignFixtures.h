#pragma once
// Signed files made by the build (SignFixtures/ in the suite folder) and a
// way to run the check on a file and see what the thread's record says.
#include "TestEnv.h"
#include "core/sign/ZrCheckCertificate.h"
#include "core/sign/ZrErrObj.h"

#include <windows.h>

#include <string>
#include <vector>

namespace vntest {

std::wstring FixturePath(const std::wstring& name); // <suite>\SignFixtures\<name>.dll
bool FileExists(const std::wstring& path);
std::vector<BYTE> ReadFileBytes(const std::wstring& path);
bool WriteFileBytes(const std::wstring& path, const std::vector<BYTE>& bytes);

struct CheckOutcome {
    BOOL ran = FALSE;
    int verdict = -1;
    SignatureInfo info = {};
    std::vector<BYTE> buffer;
    // The thread's record after the call; "marker" when the check left it alone.
    THREADERRORTYPE kind = ERRTYPE_NON;
    int code = 0;
    std::wstring text;
};

// CheckFileSignature with a record and a buffer of bufferSize bytes.
CheckOutcome RunCheck(const std::wstring& path, DWORD bufferSize = SIGNATURE_DEFAULT_BUFFER);

// Offsets in a PE file, read the plain way, for the tests that damage files.
struct PeLayout {
    DWORD nt = 0;
    DWORD optional = 0;
    WORD optionalSize = 0;
    WORD sections = 0;
    bool pe32Plus = false;
    DWORD checksumOffset = 0;
    DWORD certDirOffset = 0;
    DWORD certTableOffset = 0;
    DWORD certTableSize = 0;
    DWORD sectionTable = 0;
    DWORD resourceRva = 0;
};
bool ReadPeLayout(const std::vector<BYTE>& file, PeLayout* layout);

// File offsets along RCDATA -> 864 -> first language, for damaging them.
struct BlockResourcePath {
    DWORD root = 0;      // the resource directory
    DWORD typeEntry = 0; // the root's entry for RCDATA
    DWORD nameEntry = 0; // the RCDATA directory's entry for 864
    DWORD langEntry = 0; // the first entry of the 864 directory
    DWORD dataEntry = 0; // the data entry it leads to
    DWORD dataOffset = 0;
};
bool FindBlockResource(const std::vector<BYTE>& file, BlockResourcePath* path);

DWORD GetU32(const std::vector<BYTE>& bytes, size_t offset);
void PutU32(std::vector<BYTE>& bytes, size_t offset, DWORD value);
void PutU16(std::vector<BYTE>& bytes, size_t offset, WORD value);

} // namespace vntest
