#include "Paint.h"

#include "GdiCache.h"
#include "Input.h"
#include "Objects.h"
#include "Picture.h"
#include "Redraw.h"
#include "Scroll.h"
#include "Store.h"
#include "Window.h"

#include <cwchar>
#include <map>
#include <cwctype>

namespace pv {

namespace {

using namespace PaviloUI;

// A colour attribute of an object's description, when it has one.
bool ColorOf(const std::shared_ptr<PvObject>& obj, const wchar_t* key, COLORREF* color)
{
    if (!obj || !obj->attrs)
        return false;
    const std::wstring* v = obj->attrs->Attr(key);
    return v && ParseColor(*v, color);
}

bool NodeColor(Node* node, const wchar_t* key, COLORREF* color)
{
    if (!node->desc.element)
        return false;
    const std::wstring* v = node->desc.element->Attr(key);
    return v && ParseColor(*v, color);
}

int IntOf(const std::shared_ptr<PvObject>& obj, const wchar_t* key, int fallback)
{
    return obj && obj->attrs ? obj->attrs->IntAttr(key, fallback) : fallback;
}

// A colour of the element's look: its skin's, else its window-file node's.
bool LookColor(Node* node, const wchar_t* key, COLORREF* color)
{
    return ColorOf(node->skin, key, color) || NodeColor(node, key, color);
}

class Selected {
public:
    Selected(HDC dc, HGDIOBJ obj) : m_dc(dc), m_old(::SelectObject(dc, obj)) {}
    ~Selected() { ::SelectObject(m_dc, m_old); }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

void Fill(HDC dc, const RECT& r, COLORREF color)
{
    ::FillRect(dc, &r, CachedBrush(color));
}

void Frame(HDC dc, const RECT& r, COLORREF color)
{
    ::FrameRect(dc, &r, CachedBrush(color));
}

COLORREF NameColor(const std::wstring& name)
{
    DWORD h = 2166136261u;
    for (wchar_t c : name)
        h = (h ^ c) * 16777619u;
    return RGB(96 + (h & 0x7F), 96 + ((h >> 8) & 0x7F), 96 + ((h >> 16) & 0x7F));
}

// The style that a text is painted in: the window file's colour, then the
// font and the text style applied to the element, which win over it; under
// the pointer, the text style's hover colour and underline.
struct TextLook {
    COLORREF color = RGB(0x33, 0x33, 0x33);
    int size = 12;
    bool bold = false;
    bool underline = false;
    std::wstring face = L"Tahoma";
};

TextLook LookOf(Node* node, bool live)
{
    TextLook look;
    NodeColor(node, L"color", &look.color);
    for (const std::shared_ptr<PvObject>& obj : {node->font, node->textStyle}) {
        if (!obj)
            continue;
        ColorOf(obj, L"color", &look.color);
        look.size = IntOf(obj, L"size", look.size);
        look.bold = IntOf(obj, L"bold", look.bold ? 1 : 0) != 0;
        if (obj->attrs && obj->attrs->Attr(L"face"))
            look.face = *obj->attrs->Attr(L"face");
    }
    if (live && StateOf(node) != Look::Normal) {
        ColorOf(node->textStyle, L"hovercolor", &look.color) || NodeColor(node, L"hovercolor", &look.color);
        look.underline = IntOf(node->textStyle, L"hoverunderline", 0) != 0 ||
                         (node->desc.element && node->desc.element->IntAttr(L"hoverunderline", 0) != 0);
    }
    if (node->style & SITE_STYLE_DISABLED)
        look.color = RGB(0xA0, 0xA0, 0xA0);
    return look;
}

// Draws the runs on one line from x; returns the width drawn.
int DrawRuns(HDC dc, const std::vector<TextRun>& runs, const TextLook& look, int x, const RECT& box, bool draw)
{
    int width = 0;
    for (const TextRun& run : runs) {
        if (run.text.empty())
            continue;
        int size = run.size ? run.size : look.size;
        bool bold = run.bold >= 0 ? run.bold != 0 : look.bold;
        Selected sel(dc, CachedFont(size, bold, look.underline, look.face));
        SIZE extent{};
        ::GetTextExtentPoint32W(dc, run.text.c_str(), static_cast<int>(run.text.size()), &extent);
        if (draw) {
            ::SetTextColor(dc, run.hasColor ? run.color : look.color);
            RECT r = box;
            r.left = x + width;
            ::DrawTextW(dc, run.text.c_str(), static_cast<int>(run.text.size()), &r,
                        DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
        }
        width += extent.cx;
    }
    return width;
}

void PaintText(HDC dc, Node* node, RECT box, bool centred)
{
    if (node->text.empty())
        return;
    TextLook look = LookOf(node, true);
    // Push buttons are filled: light text unless a style says otherwise.
    if (centred && !node->font && !node->textStyle && !(node->style & SITE_STYLE_DISABLED))
        look.color = RGB(0xFF, 0xFF, 0xFF);
    std::vector<TextRun> runs = ParseRichText(node->text);
    int x = box.left;
    if (centred) {
        int width = DrawRuns(dc, runs, look, 0, box, false);
        x = box.left + ((box.right - box.left) - width) / 2;
    }
    DrawRuns(dc, runs, look, x, box, true);
}

DWORD FrameDelay(const Node* node, int frame)
{
    if (node->delays.empty())
        return 100;
    return (std::max)(DWORD{1}, node->delays[static_cast<size_t>(frame) % node->delays.size()]);
}

// The movie at node shows its next frame in ms: its window draws it then.
void NextFrameIn(Node* node, DWORD ms)
{
    if (HWND hwnd = node->Hwnd())
        DrawAgain(hwnd, node->rect, (std::max)(DWORD{10}, ms));
}

// The frame a movie shows now: by the time since it was played, looping
// (mode 1) or ending on its last frame (mode 2); the first when stopped.
// A movie on a window asks for its next frame to be drawn.
int MovieFrame(Node* node, int frames)
{
    if (!node || node->playMode <= 0 || frames <= 1)
        return 0;
    DWORD total = 0;
    for (int i = 0; i < frames; ++i)
        total += FrameDelay(node, i);
    DWORD t = ::GetTickCount() - node->playStart;
    if (node->playMode != 1 && t >= total)
        return frames - 1;
    t %= total;
    for (int i = 0; i < frames; ++i) {
        const DWORD d = FrameDelay(node, i);
        if (t < d) {
            NextFrameIn(node, d - t);
            return i;
        }
        t -= d;
    }
    return frames - 1;
}

void PaintImage(HDC dc, const RECT& r, const std::shared_ptr<PvObject>& image, Node* node, bool named = true)
{
    if (std::shared_ptr<Picture> picture = PictureOf(image)) {
        picture->Draw(dc, r, MovieFrame(node, picture->Frames()));
        return;
    }
    COLORREF color;
    if (!ColorOf(image, L"color", &color))
        color = NameColor(image->name);
    Fill(dc, r, color);
    Frame(dc, r, RGB(GetRValue(color) / 2, GetGValue(color) / 2, GetBValue(color) / 2));
    if (!named)
        return;
    std::wstring label = image->name;
    if (node && node->playMode > 0 && node->frameCount > 0)
        label += L" \x25B6";
    TextLook look;
    look.size = 9;
    look.color = RGB(0xFF, 0xFF, 0xFF);
    RECT inner = r;
    ::InflateRect(&inner, -2, -2);
    // The name stays inside the swatch, as a real image would.
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    DrawRuns(dc, {TextRun{label}}, look, inner.left, inner, true);
    ::RestoreDC(dc, saved);
}

bool HasOuter(Node* node)
{
    return node->kind == Kind::Inner && node->outer;
}

void PaintOwnerDrawn(HDC dc, Node* node)
{
    Isite_outer* drawer = nullptr;
    if (SUCCEEDED(node->outer->QueryInterface(__uuidof(Isite_outer), reinterpret_cast<void**>(&drawer))) &&
        drawer) {
        drawer->OnDraw(dc, 0);
        drawer->Release();
    }
}

void PaintCheckBox(HDC dc, Node* node, RECT box)
{
    // The theme's tick box: off and on side by side, then the same under
    // the pointer when it has four.
    if (std::shared_ptr<Picture> picture = PictureOf(node->checkImage)) {
        const long height = (std::min)(static_cast<long>(picture->Height()), box.bottom - box.top);
        const long width = picture->Width() * height / (std::max)(1, picture->Height());
        RECT mark{box.left, box.top + (box.bottom - box.top - height) / 2, box.left + width, 0};
        mark.bottom = mark.top + height;
        int frame = node->check ? 1 : 0;
        if (picture->Frames() >= 4 && StateOf(node) != Look::Normal)
            frame += 2;
        picture->Draw(dc, mark, frame);
        box.left = mark.right + 4;
        PaintText(dc, node, box, false);
        return;
    }
    int side = (std::min)(13L, box.bottom - box.top);
    RECT mark{box.left, box.top + (box.bottom - box.top - side) / 2, box.left + side, 0};
    mark.bottom = mark.top + side;
    Fill(dc, mark, RGB(0xFF, 0xFF, 0xFF));
    Frame(dc, mark, RGB(0x70, 0x70, 0x70));
    if (node->check) {
        Selected sel(dc, CachedPen(2, RGB(0x20, 0x90, 0x30)));
        ::MoveToEx(dc, mark.left + 2, mark.top + side / 2, nullptr);
        ::LineTo(dc, mark.left + side / 2 - 1, mark.bottom - 3);
        ::LineTo(dc, mark.right - 2, mark.top + 2);
    }
    box.left = mark.right + 4;
    PaintText(dc, node, box, false);
}

void PaintOwnLook(HDC dc, Node* node);

bool Meets(const RECT& a, const RECT& b)
{
    RECT both;
    return ::IntersectRect(&both, &a, &b) != FALSE;
}

// Paints node and what it holds where they meet box (the part of the DC
// that is drawn: a WM_PAINT's update region); the rest is left alone.
void PaintNode(HDC dc, Node* node, const RECT& box)
{
    if (!(node->style & SITE_STYLE_VISIBLE))
        return;
    if (HasOuter(node)) {
        if (Meets(node->rect, box))
            PaintOwnerDrawn(dc, node);
        return;
    }
    RECT r = node->rect;
    // A list holds its rows inside it; any other element's children may
    // reach beyond it, so they are looked at whether it is drawn or not.
    const bool clip = node->kind == Kind::List;
    if (!Meets(r, box)) {
        if (!clip) {
            for (Node* c : node->children)
                PaintNode(dc, c, box);
        }
        return;
    }
    PaintOwnLook(dc, node);
    // A list shows only the rows inside it; the others are scrolled away.
    RECT inner = box;
    const int saved = clip ? ::SaveDC(dc) : 0;
    if (clip) {
        ::IntersectRect(&inner, &box, &r);
        ::IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    }
    for (Node* c : node->children)
        PaintNode(dc, c, inner);
    ScrollBar bar;
    if (clip && ScrollBarOf(node, &bar)) {
        Fill(dc, bar.track, RGB(0xF0, 0xF0, 0xF0));
        const bool held = node->Window() && node->Window()->Input().dragged == node;
        Fill(dc, bar.thumb, held ? RGB(0x99, 0x99, 0x99) : RGB(0xC2, 0xC2, 0xC2));
    }
    if (clip)
        ::RestoreDC(dc, saved);
}

// The element's own background, border and content, without its children.
void PaintOwnLook(HDC dc, Node* node)
{
    const RECT r = node->rect;
    COLORREF color;
    bool hasBg = LookColor(node, L"bg", &color);
    if (hasBg)
        Fill(dc, r, color);
    // The look under the pointer and while pressed, where the theme has one.
    const Look state = StateOf(node);
    if (state != Look::Normal && LookColor(node, state == Look::Pressed ? L"pressedbg" : L"hoverbg", &color)) {
        Fill(dc, r, color);
        hasBg = true;
    }
    const bool hasBorder = LookColor(node, L"border", &color);
    if (hasBorder)
        Frame(dc, r, color);
    switch (node->kind) {
    case Kind::Text:
        PaintText(dc, node, r, false);
        break;
    case Kind::Button:
        if (node->autocheck || node->checkImage) {
            PaintCheckBox(dc, node, r);
        } else {
            // A button's picture holds its looks side by side: normal,
            // under the pointer, pressed, disabled.
            std::shared_ptr<Picture> picture = PictureOf(node->image);
            if (picture) {
                int frame = (node->style & SITE_STYLE_DISABLED) ? 3
                            : state == Look::Pressed           ? 2
                            : state == Look::Hover             ? 1
                                                               : 0;
                picture->Draw(dc, r, frame < picture->Frames() ? frame : 0);
            } else {
                if (node->style & SITE_STYLE_DISABLED) {
                    if (!LookColor(node, L"disabledbg", &color))
                        color = RGB(0xE0, 0xE0, 0xE0);
                    Fill(dc, r, color);
                } else if (!hasBg) {
                    Fill(dc, r, RGB(0x3C, 0x9A, 0xE8));
                }
                // A button's own text stands on its image: no image name under it.
                if (node->image)
                    PaintImage(dc, r, node->image, node, node->text.empty());
                if (!hasBorder)
                    Frame(dc, r, RGB(0x28, 0x6E, 0xB0));
            }
            PaintText(dc, node, r, true);
        }
        break;
    case Kind::Image:
        if (node->image)
            PaintImage(dc, r, node->image, node);
        break;
    case Kind::Progress: {
        Fill(dc, r, RGB(0xE8, 0xE8, 0xE8));
        int span = node->rangeHigh - node->rangeLow;
        if (span > 0) {
            RECT done = r;
            long full = r.right - r.left;
            long part = static_cast<long>(static_cast<double>(node->pos - node->rangeLow) / span * full);
            done.right = r.left + (std::max)(0L, (std::min)(full, part));
            Fill(dc, done, RGB(0x4C, 0xB0, 0x50));
        }
        Frame(dc, r, RGB(0xA0, 0xA0, 0xA0));
        break;
    }
    case Kind::Column:
        if (!hasBg)
            Fill(dc, r, RGB(0xF0, 0xF0, 0xF0));
        Frame(dc, r, RGB(0xC8, 0xC8, 0xC8));
        break;
    default:
        break;
    }
}

} // namespace

std::vector<TextRun> ParseRichText(const std::wstring& text)
{
    std::vector<TextRun> runs;
    TextRun current;
    size_t i = 0;
    while (i < text.size()) {
        size_t open = text.find(L"[.]", i);
        if (open == std::wstring::npos) {
            current.text += text.substr(i);
            break;
        }
        size_t close = text.find(L"[/.]", open);
        if (close == std::wstring::npos) {
            current.text += text.substr(i);
            break;
        }
        current.text += text.substr(i, open - i);
        runs.push_back(current);
        TextRun next;
        std::wstring header = text.substr(open + 3, close - open - 3);
        size_t p = 0;
        while (p < header.size()) {
            size_t semi = header.find(L';', p);
            std::wstring item = header.substr(p, semi == std::wstring::npos ? std::wstring::npos : semi - p);
            p = semi == std::wstring::npos ? header.size() : semi + 1;
            size_t eq = item.find(L'=');
            if (eq == std::wstring::npos)
                continue;
            std::wstring key = item.substr(0, eq), value = item.substr(eq + 1);
            if (key == L"color") {
                unsigned r = 0, g = 0, b = 0;
                if (std::swscanf(value.c_str(), L"rgb(%u,%u,%u)", &r, &g, &b) == 3) {
                    next.hasColor = true;
                    next.color = RGB(r & 0xFF, g & 0xFF, b & 0xFF);
                }
            } else if (key == L"fsize") {
                next.size = std::abs(static_cast<int>(std::wcstol(value.c_str(), nullptr, 10)));
            } else if (key == L"bold") {
                next.bold = value == L"true" ? 1 : 0;
            }
        }
        current = next;
        i = close + 4;
    }
    runs.push_back(current);
    return runs;
}

SIZE MeasureText(Node* node)
{
    SIZE extent{0, 0};
    HDC dc = ::CreateCompatibleDC(nullptr);
    if (!dc)
        return extent;
    TextLook look = LookOf(node, false);
    RECT box{0, 0, 0, 0};
    extent.cx = DrawRuns(dc, ParseRichText(node->text), look, 0, box, false);
    extent.cy = node->text.empty() ? 0 : look.size + 4;
    ::DeleteDC(dc);
    return extent;
}

void PaintTree(Node* node, HDC dc)
{
    RECT box{};
    if (::GetClipBox(dc, &box) == ERROR || ::IsRectEmpty(&box))
        return;
    int saved = ::SaveDC(dc);
    ::SetBkMode(dc, TRANSPARENT);
    PaintNode(dc, node, box);
    ::RestoreDC(dc, saved);
}

void PaintWindow(WindowObject* window, HDC dc)
{
    RECT client{};
    ::GetClientRect(window->Hwnd(), &client);
    COLORREF bg = RGB(0xF7, 0xF7, 0xF7);
    ColorOf(window->WindowSkin(), L"bg", &bg);
    Fill(dc, client, bg);
    PaintTree(window->Root(), dc);
}

} // namespace pv
