#pragma once
// The plain objects the framework hands out and takes back: images and
// movies of a resource table, skin objects of the skin manager, and the
// template data of an element. The library only passes them on; the
// stand-in recognises its own through a private interface.
#include "Node.h"

#include <memory>
#include <string>

namespace pv {

struct PvObject {
    enum class Type { Image, Skin, TemplateData };
    PvObject() = default;
    PvObject(const PvObject&) = delete;
    PvObject& operator=(const PvObject&) = delete;
    ~PvObject();

    Type type = Type::Image;
    int skinKind = 0;                     // Skin: 2, 9, 11 or 14
    std::wstring name;
    std::shared_ptr<const XmlNode> attrs; // the element that described it
    std::wstring file;                    // Image: its picture file (full path), empty for a swatch
    int frames = 1;                       // Image: pictures side by side in the file (movie frames, states)
    Node* snapshot = nullptr;             // TemplateData: a frozen copy of the subtree (one reference)
};

// A COM object (one reference) carrying payload.
IUnknown* NewObject(std::shared_ptr<PvObject> payload);
// The payload when unknown is one of ours, else null.
std::shared_ptr<PvObject> ObjectOf(IUnknown* unknown);

const wchar_t* SkinKindName(int kind);

} // namespace pv
