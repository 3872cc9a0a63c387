#include "Catalog.h"

#include "EngineModule.h"
#include "StandinText.h"
#include "VarnolithEng.h"

#include <climits>
#include <cstdlib>
#include <ctime>
#include <cwchar>

namespace eng {

namespace {

struct PropName {
    const wchar_t* name;
    int id;
    bool isText;
};

const PropName kProps[] = {
    {L"url", SOFTPROP_URL, true},
    {L"class_id", SOFTPROP_CLASS_ID, true},
    {L"class_name", SOFTPROP_CLASS_NAME, true},
    {L"class_order", SOFTPROP_CLASS_ORDER, true},
    {L"is_default", SOFTPROP_IS_DEFAULT, false},
    {L"can_be_default", SOFTPROP_CAN_BE_DEFAULT, false},
    {L"bundled", SOFTPROP_BUNDLED, false},
    {L"rogue", SOFTPROP_ROGUE, false},
    {L"installed", SOFTPROP_INSTALLED, false},
    {L"homepage_changed", SOFTPROP_HOMEPAGE_CHANGED, false},
    {L"revision", SOFTPROP_REVISION, true},
    {L"usage_rule", SOFTPROP_USAGE_RULE, true},
    {L"needs_reboot", SOFTPROP_NEEDS_REBOOT, false},
    {L"keepable", SOFTPROP_KEEPABLE, false},
    {L"promoted", SOFTPROP_PROMOTED, false},
    {L"detail", SOFTPROP_DETAIL_TEXT, true},
    {L"source", SOFTPROP_SOURCE, true},
    {L"exam_item", SOFTPROP_EXAM_ITEM, false},
};

const PropName* FindProp(const std::wstring& name)
{
    for (const PropName& p : kProps) {
        if (name == p.name)
            return &p;
    }
    return nullptr;
}

bool IsKnownPropId(int id)
{
    for (const PropName& p : kProps) {
        if (p.id == id)
            return true;
    }
    return false;
}

std::vector<std::wstring> SplitList(const std::wstring& s)
{
    std::vector<std::wstring> out;
    size_t start = 0;
    for (;;) {
        size_t comma = s.find(L',', start);
        const size_t count = comma == std::wstring::npos ? std::wstring::npos : comma - start;
        std::wstring part = standin::Trim(s.substr(start, count));
        if (!part.empty())
            out.push_back(part);
        if (comma == std::wstring::npos)
            return out;
        start = comma + 1;
    }
}

bool ParseInt64(const std::wstring& s, INT64& out)
{
    if (s.empty())
        return false;
    // Decimal, or hexadecimal after "0x".
    const wchar_t* digits = s.c_str();
    const bool negative = *digits == L'-';
    const wchar_t* body = negative ? digits + 1 : digits;
    const int base = (body[0] == L'0' && (body[1] == L'x' || body[1] == L'X')) ? 16 : 10;
    wchar_t* end = nullptr;
    out = wcstoll(digits, &end, base);
    return end && end != digits && *end == L'\0';
}

bool ParseInt(const std::wstring& s, int& out)
{
    INT64 v = 0;
    if (!ParseInt64(s, v) || v < INT_MIN || v > INT_MAX)
        return false;
    out = static_cast<int>(v);
    return true;
}

bool ParseDouble(const std::wstring& s, double& out)
{
    if (s.empty())
        return false;
    wchar_t* end = nullptr;
    out = wcstod(s.c_str(), &end);
    return end && *end == L'\0';
}

bool ParseBool(const std::wstring& s, bool& out)
{
    if (s == L"1" || s == L"true" || s == L"yes") {
        out = true;
        return true;
    }
    if (s == L"0" || s == L"false" || s == L"no") {
        out = false;
        return true;
    }
    return false;
}

bool ParseHresult(const std::wstring& s, HRESULT& out)
{
    static const struct {
        const wchar_t* name;
        HRESULT hr;
    } names[] = {
        {L"S_OK", S_OK}, {L"S_FALSE", S_FALSE}, {L"E_FAIL", E_FAIL}, {L"E_NOTIMPL", E_NOTIMPL},
        {L"E_UNEXPECTED", E_UNEXPECTED}, {L"E_INVALIDARG", E_INVALIDARG},
        {L"E_OUTOFMEMORY", E_OUTOFMEMORY}, {L"E_NOINTERFACE", E_NOINTERFACE},
        {L"E_POINTER", E_POINTER}, {L"E_ACCESSDENIED", E_ACCESSDENIED},
    };
    for (const auto& n : names) {
        if (s == n.name) {
            out = n.hr;
            return true;
        }
    }
    INT64 v = 0;
    if (!ParseInt64(s, v) || v < INT_MIN || v > 0xFFFFFFFFLL)
        return false;
    out = static_cast<HRESULT>(static_cast<unsigned long>(v));
    return true;
}

// Days before now (negative: in the future) as seconds since 1970.
INT64 DaysAgo(double days, INT64 now)
{
    return now - static_cast<INT64>(days * 86400.0);
}

class Parser {
public:
    Parser(Catalog& out, INT64 now) : m_out(out), m_now(now) {}

    bool Line(const std::wstring& raw, std::wstring& error)
    {
        std::wstring line = standin::Trim(raw);
        if (line.empty() || line[0] == L'#' || line[0] == L';')
            return true;
        if (line[0] == L'[')
            return Section(line, error);
        size_t eq = line.find(L'=');
        if (eq == std::wstring::npos) {
            error = L"expected name = value";
            return false;
        }
        const std::wstring name = standin::Trim(line.substr(0, eq));
        const std::wstring value = standin::Trim(line.substr(eq + 1));
        if (m_inEngine)
            return EngineKey(name, value, error);
        if (m_soft)
            return SoftKey(name, value, error);
        error = L"a value outside any section";
        return false;
    }

private:
    bool Section(const std::wstring& line, std::wstring& error)
    {
        if (line.back() != L']') {
            error = L"unclosed section header";
            return false;
        }
        const std::wstring inner = standin::Trim(line.substr(1, line.size() - 2));
        m_inEngine = false;
        m_soft = nullptr;
        if (inner == L"engine") {
            m_inEngine = true;
            return true;
        }
        if (inner.compare(0, 5, L"soft ") == 0) {
            const std::wstring written = standin::Trim(inner.substr(5));
            // In quotes, a key may be empty or blank, as an engine's may.
            const bool quoted = written.size() >= 2 && written.front() == L'"' && written.back() == L'"';
            const std::wstring key = standin::Unquote(written);
            if ((!quoted && (key.empty() || key.find_first_of(L" \t") != std::wstring::npos)) ||
                key.find(L'|') != std::wstring::npos) {
                error = L"a program key must be one word or a quoted text, without '|'";
                return false;
            }
            if (!m_keys.insert(key).second) {
                error = L"program key " + key + L" appears twice";
                return false;
            }
            m_out.softs.emplace_back();
            m_soft = &m_out.softs.back();
            m_soft->key = key;
            m_soft->name = key;
            return true;
        }
        error = L"unknown section [" + inner + L"]";
        return false;
    }

    bool EngineKey(const std::wstring& name, const std::wstring& value, std::wstring& error)
    {
        EngineScript& s = m_out.script;
        bool ok = true;
        if (name == L"create_fail") {
            for (const std::wstring& kind : SplitList(value)) {
                if (kind != L"main" && kind != L"exam" && kind != L"plugin") {
                    error = L"create_fail takes main, exam, plugin";
                    return false;
                }
                s.createFail.insert(kind);
            }
        } else if (name == L"create_result") {
            ok = ParseHresult(value, s.createResult);
        } else if (name == L"init_result") {
            ok = ParseHresult(value, s.initResult);
        } else if (name == L"init_error") {
            ok = ParseInt(value, s.initError);
        } else if (name == L"init_error_thread") {
            ok = value == L"inline" || value == L"worker" || value == L"worker_in_init";
            s.initErrorOnWorker = value != L"inline";
            s.initErrorBeforeReturn = value == L"worker_in_init";
        } else if (name == L"scan_status") {
            s.scanStatus = value;
        } else if (name == L"event_delay_ms") {
            int ms = 0;
            ok = ParseInt(value, ms) && ms >= 0;
            s.eventDelayMs = static_cast<DWORD>(ms);
        } else if (name == L"clean_end_delay_ms") {
            int ms = 0;
            ok = ParseInt(value, ms) && ms >= 0;
            s.cleanEndDelayMs = static_cast<DWORD>(ms);
        } else if (name == L"hold_event") {
            ok = !value.empty();
            s.holdEvent = value;
        } else if (name == L"hold_at") {
            for (const std::wstring& point : SplitList(value)) {
                if (point != L"scan_item" && point != L"clean_begin" && point != L"clean_end") {
                    ok = false;
                    break;
                }
                s.holdAt.insert(point);
            }
        } else if (name == L"scan_result") {
            ok = ParseHresult(value, s.scanResult);
        } else if (name == L"clean_result") {
            ok = ParseHresult(value, s.cleanResult);
        } else if (name == L"mark_result") {
            ok = ParseHresult(value, s.markResult);
        } else if (name == L"set_default_accept") {
            for (const std::wstring& key : SplitList(value))
                s.defaultAccept.push_back(key);
        } else if (name == L"set_default_refuse") {
            ok = ParseHresult(value, s.defaultRefuse);
        } else if (name == L"exam_sync") {
            ok = ParseBool(value, s.examSync);
        } else if (name == L"exam_done") {
            ok = ParseInt(value, s.examDone);
        } else if (name == L"unknown_key_state") {
            ok = ParseInt(value, s.unknownKeyState);
        } else if (name == L"clean_order") {
            ok = value == L"given" || value == L"reverse";
            s.cleanReversed = value == L"reverse";
        } else {
            error = L"unknown engine setting " + name;
            return false;
        }
        if (!ok)
            error = L"bad value for " + name + L": " + value;
        return ok;
    }

    bool SoftKey(const std::wstring& name, const std::wstring& value, std::wstring& error)
    {
        SoftRecord& r = *m_soft;
        bool ok = true;
        double days = 0;
        if (const PropName* prop = FindProp(name)) {
            PropValue v;
            v.isText = prop->isText;
            if (prop->isText)
                v.text = standin::Unquote(value);
            else
                ok = ParseBool(value, v.flag);
            r.props[prop->id] = v;
        } else if (name == L"name") {
            r.name = standin::Unquote(value);
        } else if (name == L"icon") {
            r.iconPath = value;
        } else if (name == L"location") {
            r.location = value;
        } else if (name == L"size") {
            ok = ParseInt64(value, r.size);
        } else if (name == L"install_time") {
            ok = ParseInt64(value, r.installTime);
        } else if (name == L"install_days") {
            ok = ParseDouble(value, days);
            r.installTime = DaysAgo(days, m_now);
        } else if (name == L"last_use_time") {
            ok = ParseInt64(value, r.lastUseTime);
        } else if (name == L"last_use_days") {
            ok = ParseDouble(value, days);
            r.lastUseTime = DaysAgo(days, m_now);
        } else if (name == L"kind") {
            ok = ParseInt(value, r.kind);
        } else if (name == L"clean_state") {
            ok = ParseInt(value, r.cleanState);
        } else if (name == L"freed_size") {
            ok = ParseInt64(value, r.freedSize);
        } else if (name == L"gone_after_fail") {
            ok = ParseBool(value, r.goneAfterFail);
        } else if (name == L"clean_skip") {
            ok = ParseBool(value, r.cleanSkip);
        } else if (name == L"null_key") {
            ok = ParseBool(value, r.nullKey);
        } else if (name == L"followups") {
            for (const std::wstring& part : SplitList(value)) {
                int v = 0;
                if (!ParseInt(part, v)) {
                    ok = false;
                    break;
                }
                r.followUps.push_back(v);
            }
        } else if (name == L"accept_default") {
            bool accept = false;
            ok = ParseBool(value, accept);
            if (ok && accept)
                m_out.script.defaultAccept.push_back(r.key);
        } else if (name == L"unset") {
            for (const std::wstring& part : SplitList(value)) {
                int id = 0;
                if (!ParseInt(part, id) || !IsKnownPropId(id)) {
                    ok = false;
                    break;
                }
                r.unsetProps.insert(id);
            }
        } else {
            error = L"unknown program setting " + name;
            return false;
        }
        if (!ok)
            error = L"bad value for " + name + L": " + value;
        return ok;
    }

    Catalog& m_out;
    INT64 m_now;
    bool m_inEngine = false;
    SoftRecord* m_soft = nullptr;
    std::set<std::wstring> m_keys;
};

} // namespace

std::wstring CatalogPath()
{
    if (IsExamCopy()) {
        std::wstring exam = EnvText(L"VARNOLITH_ENGEXAM_CATALOG");
        if (!exam.empty())
            return exam;
    }
    std::wstring path = EnvText(L"VARNOLITH_ENG_CATALOG");
    if (!path.empty())
        return path;
    path = ModuleFolder() + L"VarnolithEng.catalog";
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES ? path : std::wstring();
}

bool LoadCatalog(const std::wstring& path, Catalog& out, std::wstring& error)
{
    out = Catalog();
    out.path = path;
    if (path.empty())
        return true;
    std::wstring text;
    DWORD readError = standin::ReadUtf8File(path, text);
    if (readError != ERROR_SUCCESS) {
        error = L"cannot read " + path + L" (error " + std::to_wstring(readError) + L")";
        return false;
    }
    Parser parser(out, _time64(nullptr));
    const std::vector<std::wstring> lines = standin::SplitLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!parser.Line(lines[i], error)) {
            error = path + L":" + std::to_wstring(i + 1) + L": " + error;
            return false;
        }
    }
    return true;
}

} // namespace eng
