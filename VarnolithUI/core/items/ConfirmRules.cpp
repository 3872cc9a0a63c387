#include "core/items/ConfirmRules.h"

#include "VarnolithSettings.h"
#include "atl/ThemeFormat.h"
#include "core/items/SoftCatEntry.h"
#include "core/util/RichText.h"

namespace varnolith {

namespace {

const wchar_t* ConfirmCountSentence()
{
    static const atl::CString sentence = atl::CString(kRichBlack12Bold) + L"您确认要把以下" + kRichGreen + L" %d " +
                                         kRichBlack12BoldAfterCount + L"个软件从电脑中清理出去吗？";
    return sentence.c_str();
}

} // namespace

const wchar_t* const kConfirmCountSentence = ConfirmCountSentence();

const wchar_t* const kHomePageRepairOffer = L"更改过浏览器主页，修复成Tarnis导航";

const wchar_t* ConfirmLabelStyle(int category)
{
    switch (category) {
    case SOFTCAT_ROGUE:
    case SOFTCAT_BUNDLED:
    case SOFTCAT_PLUGIN:
        return L"varnolith_red_title_no_bk";
    case SOFTCAT_RARELY_USED:
        return L"varnolith_orange_title_no_bk";
    case SOFTCAT_SOMETIMES_USED:
        return L"varnolith_blue_title_no_bk";
    case SOFTCAT_OFTEN_USED:
    case SOFTCAT_KEPT:
        return L"varnolith_green_title_no_bk";
    default:
        return nullptr;
    }
}

atl::CString NavigationStartPage()
{
    return atl::FormatString(L"https://%s/?safe_c", VARNOLITH_NAV_HOST);
}

std::vector<size_t> ApplyConfirmTick(std::vector<ConfirmRow>& rows, size_t sender)
{
    std::vector<size_t> changed;
    if (sender >= rows.size())
        return changed;
    const ConfirmRow& from = rows[sender];
    auto follow = [&](size_t index, bool checked) {
        if (rows[index].checked == checked)
            return;
        rows[index].checked = checked;
        changed.push_back(index);
    };
    if (from.kind == ROW_KIND_HOMEPAGE) {
        if (from.checked && from.program < rows.size() && rows[from.program].kind == ROW_KIND_PROGRAM)
            follow(from.program, true);
        return changed;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i != sender && rows[i].kind == ROW_KIND_HOMEPAGE && rows[i].program == sender) {
            follow(i, from.checked);
            break;
        }
    }
    return changed;
}

int CountConfirmedPrograms(const std::vector<ConfirmRow>& rows)
{
    int count = 0;
    for (const ConfirmRow& row : rows)
        if (row.kind == ROW_KIND_PROGRAM && row.checked)
            ++count;
    return count;
}

atl::CString FormatConfirmCountText(const wchar_t* pattern, int count)
{
    return atl::FormatThemeString(pattern, {count});
}

} // namespace varnolith
