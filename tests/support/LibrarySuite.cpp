#include "LibrarySuite.h"

#include "UnitChild.h"

namespace vntest {

namespace {

const wchar_t kBase[] = L"TarnisBase.dll";

std::wstring FileName(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

} // namespace

LibrarySuite::LibrarySuite(const std::wstring& tag, Host host, Base base)
    : PrivateSuite(tag), m_base(base)
{
    if (!PrivateSuite::Ok())
        return;
    if (host == Host::OwnFolder) {
        m_hostFolder = std::make_unique<PrivateSuite>(tag + L"host");
        if (!m_hostFolder->Ok())
            return;
    }
    m_host = host == Host::Running ? SelfPath() : HostFolder().AddSelf(FileName(SelfPath()));
    m_library = AddLibrary();
    if (m_host.empty() || m_library.empty())
        return;
    if (base == Base::Preloaded && !AddVariant(L"TarnisBase.unsigned", kBase))
        return;
    m_ok = true;
}

std::vector<std::wstring> LibrarySuite::CaseArgs(const std::vector<std::wstring>& more) const
{
    std::vector<std::wstring> args = {LibraryArg(m_library)};
    if (m_base == Base::Preloaded)
        args.push_back(PreloadArg(Path(kBase)));
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

bool LibrarySuite::StartCase(ChildProcess& child, const wchar_t* name, const std::vector<std::wstring>& more,
                             const EnvVars& env, bool suspended) const
{
    return child.StartCase(m_host, name, CaseArgs(more), env, suspended);
}

bool LibrarySuite::RunCase(const wchar_t* name, const std::vector<std::wstring>& more, const EnvVars& env,
                           DWORD* exitCode) const
{
    ChildProcess child;
    return StartCase(child, name, more, env) && child.Wait(kCaseTimeoutMs, exitCode);
}

} // namespace vntest
