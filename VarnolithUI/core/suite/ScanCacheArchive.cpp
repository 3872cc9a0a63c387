#include "core/suite/ScanCacheArchive.h"

#include "core/util/PathText.h"
#include "core/util/PlainFile.h"
#include "core/util/ZipFolder.h"

namespace varnolith {

const wchar_t* const kScanCacheArchiveName = L"ScanCache.zip";

namespace {

const wchar_t kSuiteFolder[] = L"corvane";
const wchar_t kScanCacheFolder[] = L"ScanCache";
const wchar_t kMachineIdName[] = L"mid.txt";

std::vector<BYTE> MachineIdBytes(const atl::CString& id)
{
    std::vector<BYTE> bytes{0xFF, 0xFE};
    for (wchar_t ch : id) {
        bytes.push_back(static_cast<BYTE>(ch & 0xFF));
        bytes.push_back(static_cast<BYTE>(ch >> 8));
    }
    return bytes;
}

} // namespace

bool MakeScanCacheArchive(const atl::CString& commonDataFolder, const atl::CString& machineId,
                          atl::CString& archiveFolder)
{
    ZipFolderOptions options;
    options.memoryFiles.push_back(ZipMemoryFile{kMachineIdName, MachineIdBytes(machineId)});
    // The folder above the cache is held for the whole walk; the walk holds
    // the cache itself and each folder in it.
    const atl::CString suite = JoinPath(commonDataFolder, kSuiteFolder);
    atl::UniqueFile heldSuite = commonDataFolder.IsEmpty() ? atl::UniqueFile() : HoldPlainFolder(suite.c_str());
    options.packFolder = static_cast<bool>(heldSuite);
    const atl::CString scanCache = JoinPath(suite, kScanCacheFolder);
    return ZipFolderTo(scanCache.c_str(), kScanCacheArchiveName, archiveFolder, options) != FALSE;
}

} // namespace varnolith
