// What building two pinyin keys per comparison costs: a sort of display
// names with CompareSoftNames against the same sort over keys made once.
#include "VarnolithEng.h"
#include "atl/ComObject.h"
#include "atl/ComPtr.h"
#include "core/items/PinyinKey.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// An item that only has a name: all the sort reads.
class NamedItem : public atl::ComObject<IVarnolithSoftItem> {
public:
    explicit NamedItem(std::wstring name) : m_name(std::move(name)) {}
    const wchar_t* STDMETHODCALLTYPE GetKey() override { return L"0"; }
    const wchar_t* STDMETHODCALLTYPE GetName() override { return m_name.c_str(); }
    INT64 STDMETHODCALLTYPE GetSize() override { return 0; }
    INT64 STDMETHODCALLTYPE GetInstallTime() override { return 0; }
    INT64 STDMETHODCALLTYPE GetLastUseTime() override { return 0; }
    HRESULT STDMETHODCALLTYPE Reserved8() override { return E_NOTIMPL; }
    const wchar_t* STDMETHODCALLTYPE GetIconPath() override { return L""; }
    const wchar_t* STDMETHODCALLTYPE GetLocation() override { return L""; }
    HRESULT STDMETHODCALLTYPE Reserved11() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved12() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved13() override { return E_NOTIMPL; }
    int STDMETHODCALLTYPE GetKind() override { return SOFTKIND_NORMAL; }
    INT64 STDMETHODCALLTYPE GetFreedSize() override { return 0; }
    int STDMETHODCALLTYPE GetCleanState() override { return 0; }
    int STDMETHODCALLTYPE GetFollowUpCount() override { return 0; }
    HRESULT STDMETHODCALLTYPE GetFollowUp(int, int*) override { return E_INVALIDARG; }
    HRESULT STDMETHODCALLTYPE RunFollowUp(INT64) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EndFollowUp(INT64) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Reserved21() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved22() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetProperty(int, VARIANT*) override { return E_NOTIMPL; }

private:
    std::wstring m_name;
};

// A GB2312 level-1 character, through the thread's code page 936.
wchar_t Level1Char(std::mt19937& rng)
{
    std::uniform_int_distribution<int> zone(16, 55), pos(1, 89);
    char bytes[2] = {static_cast<char>(zone(rng) + 160), static_cast<char>(pos(rng) + 160)};
    wchar_t c = L'?';
    ::MultiByteToWideChar(936, 0, bytes, 2, &c, 1);
    return c;
}

std::wstring MakeName(std::mt19937& rng)
{
    static const wchar_t* const latin[] = {L"Nimbus", L"Fast", L"Zip", L"Player", L"Studio", L"Browser",
                                           L"Tool", L"Pro", L"Lite", L"2010", L"Suite", L"Helper"};
    std::uniform_int_distribution<int> kind(0, 2), len(2, 6), word(0, 11);
    std::wstring name;
    const int k = kind(rng);
    if (k != 1) { // Chinese, or Chinese after a Latin prefix
        if (k == 2)
            name += latin[word(rng)];
        for (int i = len(rng); i > 0; --i)
            name += Level1Char(rng);
    } else {
        for (int i = len(rng) / 2 + 1; i > 0; --i) {
            if (!name.empty())
                name += L' ';
            name += latin[word(rng)];
        }
    }
    return name;
}

template <class F>
double Millis(F&& f)
{
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const size_t count = argc > 1 ? static_cast<size_t>(std::wcstoul(argv[1], nullptr, 10)) : 20000;
    ::SetThreadLocale(MAKELCID(0x804, SORT_DEFAULT)); // the key reads the thread's code page

    std::mt19937 rng(20240611);
    std::vector<atl::ComPtr<IVarnolithSoftItem>> owned;
    std::vector<IVarnolithSoftItem*> items;
    for (size_t i = 0; i < count; ++i) {
        owned.emplace_back(new NamedItem(MakeName(rng)));
        items.push_back(owned.back().Get());
    }

    std::vector<IVarnolithSoftItem*> byItems = items;
    size_t comparisons = 0;
    const double direct = Millis([&] {
        std::sort(byItems.begin(), byItems.end(), [&](IVarnolithSoftItem* a, IVarnolithSoftItem* b) {
            ++comparisons;
            return varnolith::CompareSoftNames(a, b);
        });
    });

    std::vector<std::pair<atl::CString, IVarnolithSoftItem*>> keyed;
    const double once = Millis([&] {
        keyed.reserve(items.size());
        for (IVarnolithSoftItem* item : items)
            keyed.emplace_back(varnolith::ToPinyinKey(item->GetName()), item);
        std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
            return varnolith::CompareSoftNameKeys(a.first, b.first);
        });
    });

    bool same = true;
    for (size_t i = 0; i < count; ++i)
        same = same && varnolith::ToPinyinKey(byItems[i]->GetName()) == keyed[i].first;

    std::printf("names: %zu, comparisons: %zu\n", count, comparisons);
    std::printf("CompareSoftNames (two keys per comparison): %9.1f ms\n", direct);
    std::printf("keys built once per name:                  %9.1f ms\n", once);
    std::printf("ratio: %.1f\n", once > 0 ? direct / once : 0.0);
    std::printf("same order: %s\n", same ? "yes" : "NO");
    return same ? 0 : 1;
}
