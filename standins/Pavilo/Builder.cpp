#include "Builder.h"

#include "Store.h"

#include <algorithm>

namespace pv {

namespace {

bool Flag(const XmlNode& x, const wchar_t* key, bool fallback)
{
    const std::wstring* v = x.Attr(key);
    if (!v)
        return fallback;
    return *v == L"1" || *v == L"true";
}

std::shared_ptr<PvObject> NamedSkin(int kind, const std::wstring& name)
{
    Lock lock;
    auto it = TheStore().skins.find({kind, name});
    if (it == TheStore().skins.end())
        return nullptr;
    auto obj = std::make_shared<PvObject>();
    obj->type = PvObject::Type::Skin;
    obj->skinKind = kind;
    obj->name = name;
    obj->attrs = it->second;
    return obj;
}

} // namespace

bool KindOfTag(const std::wstring& tag, Kind* kind)
{
    static const struct {
        const wchar_t* tag;
        Kind kind;
    } tags[] = {
        {L"window", Kind::Root}, {L"panel", Kind::Panel},     {L"list", Kind::List},
        {L"text", Kind::Text},   {L"button", Kind::Button},   {L"image", Kind::Image},
        {L"progress", Kind::Progress}, {L"column", Kind::Column},
    };
    for (const auto& t : tags) {
        if (tag == t.tag) {
            *kind = t.kind;
            return true;
        }
    }
    return false;
}

const XmlNode* ResourcesOf(const XmlNode* document)
{
    if (!document)
        return nullptr;
    if (document->name == L"resources")
        return document;
    return document->Child(L"resources");
}

std::shared_ptr<PvObject> ResourceImage(const std::shared_ptr<const XmlNode>& document, const std::wstring& name)
{
    const XmlNode* res = ResourcesOf(document.get());
    if (!res)
        return nullptr;
    for (const auto& c : res->children) {
        if (c->name == L"image" && c->AttrOr(L"name", L"") == name) {
            auto obj = std::make_shared<PvObject>();
            obj->type = PvObject::Type::Image;
            obj->name = name;
            obj->attrs = c;
            // A picture file is named relative to the file that names it.
            const std::wstring file = c->AttrOr(L"file", L"");
            if (!file.empty() && !document->source.empty()) {
                const size_t slash = document->source.find_last_of(L"\\/");
                obj->file = document->source.substr(0, slash == std::wstring::npos ? 0 : slash + 1) + file;
                obj->frames = (std::max)(1, c->IntAttr(L"frames", 1));
            }
            return obj;
        }
    }
    return nullptr;
}

bool ApplyDescription(Node* node, const Description& desc, std::wstring* error)
{
    const XmlNode& x = *desc.element;
    node->desc = desc;
    node->id = x.IntAttr(L"id", 0);
    node->cls = x.AttrOr(L"class", L"");
    if (const std::wstring* r = x.Attr(L"rect")) {
        if (!ParseRect(*r, &node->rect)) {
            if (error)
                *error = L"bad rect \"" + *r + L"\" on <" + x.name + L">";
            return false;
        }
    }
    DWORD style = static_cast<DWORD>(ParseNumber(x.AttrOr(L"style", L"0"), 0));
    if (Flag(x, L"visible", true))
        style |= PaviloUI::SITE_STYLE_VISIBLE;
    if (Flag(x, L"disabled", false))
        style |= PaviloUI::SITE_STYLE_DISABLED;
    node->style = style;
    node->styleEx = static_cast<DWORD>(ParseNumber(x.AttrOr(L"styleex", L"0"), 0));
    node->text = x.AttrOr(L"text", x.text.c_str());
    node->tooltip = x.AttrOr(L"tooltip", L"");
    node->autocheck = Flag(x, L"autocheck", false);
    node->check = Flag(x, L"check", false) ? -1 : 0;
    if (const std::wstring* img = x.Attr(L"image"))
        node->image = ResourceImage(desc.document, *img);
    if (const std::wstring* img = x.Attr(L"checkimage"))
        node->checkImage = ResourceImage(desc.document, *img);
    if (const std::wstring* s = x.Attr(L"skin"))
        node->skin = NamedSkin(PaviloUI::SKIN_KIND_ELEMENT, *s);
    if (const std::wstring* s = x.Attr(L"textstyle"))
        node->textStyle = NamedSkin(PaviloUI::SKIN_KIND_TEXT_STYLE, *s);
    if (const std::wstring* s = x.Attr(L"font"))
        node->font = NamedSkin(PaviloUI::SKIN_KIND_FONT, *s);
    if (const std::wstring* r = x.Attr(L"range")) {
        RECT pair{};
        std::wstring four = *r + L",0,0";
        if (ParseRect(four, &pair)) {
            node->rangeLow = pair.left;
            node->rangeHigh = pair.top;
        }
    }
    node->pos = x.IntAttr(L"pos", node->pos);

    for (const auto& c : x.children) {
        if (c->name == L"resources")
            continue;
        Node* child = BuildTree(Description{c, desc.document}, error);
        if (!child)
            return false;
        node->Attach(child, false);
        child->Release();
    }
    return true;
}

Node* BuildTree(const Description& desc, std::wstring* error)
{
    Kind kind;
    if (!KindOfTag(desc.element->name, &kind)) {
        if (error)
            *error = L"unknown element <" + desc.element->name + L">";
        return nullptr;
    }
    Node* node = Node::Create(kind);
    if (!ApplyDescription(node, desc, error)) {
        node->Release();
        return nullptr;
    }
    return node;
}

} // namespace pv
