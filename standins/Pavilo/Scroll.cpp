#include "Scroll.h"

#include <algorithm>

namespace pv {

namespace {

const long kBarWidth = 8;
const long kMinThumb = 16;

long ViewHeight(const Node* list)
{
    return (std::max)(0L, list->rect.bottom - list->rect.top);
}

} // namespace

long ContentHeight(const Node* list)
{
    long bottom = list->rect.top - list->scroll;
    for (const Node* c : list->children) {
        if (c->style & PaviloUI::SITE_STYLE_VISIBLE)
            bottom = (std::max)(bottom, c->rect.bottom);
    }
    return bottom - (list->rect.top - list->scroll);
}

long MaxScroll(const Node* list)
{
    if (list->kind != Kind::List)
        return 0;
    return (std::max)(0L, ContentHeight(list) - ViewHeight(list));
}

bool ScrollBarOf(const Node* list, ScrollBar* bar)
{
    const long max = MaxScroll(list);
    const long view = ViewHeight(list);
    if (max <= 0 || view <= 0)
        return false;
    const RECT& r = list->rect;
    bar->track = RECT{r.right - kBarWidth, r.top, r.right, r.bottom};
    const long content = view + max;
    const long thumb = (std::min)(view, (std::max)(kMinThumb, view * view / content));
    const long top = r.top + (view - thumb) * list->scroll / max;
    bar->thumb = RECT{bar->track.left + 1, top, bar->track.right - 1, top + thumb};
    return true;
}

bool ScrollTo(Node* list, long offset)
{
    const long wanted = (std::max)(0L, (std::min)(offset, MaxScroll(list)));
    const long dy = list->scroll - wanted;
    if (dy == 0)
        return false;
    list->scroll = wanted;
    for (Node* c : list->children)
        c->Offset(0, dy);
    return true;
}

bool ScrollBy(Node* list, long delta)
{
    return ScrollTo(list, list->scroll + delta);
}

long OffsetForThumb(const Node* list, long thumbTop)
{
    ScrollBar bar;
    if (!ScrollBarOf(list, &bar))
        return 0;
    const long travel = (bar.track.bottom - bar.track.top) - (bar.thumb.bottom - bar.thumb.top);
    if (travel <= 0)
        return 0;
    const long moved = (std::max)(0L, (std::min)(travel, thumbTop - bar.track.top));
    return (moved * MaxScroll(list) + travel / 2) / travel;
}

} // namespace pv
