#pragma once
// Builds element trees from the window XML format (see README.md).
#include "Node.h"
#include "Objects.h"

#include <memory>
#include <string>

namespace pv {

// The element kind of a window XML tag; false for an unknown tag.
bool KindOfTag(const std::wstring& tag, Kind* kind);

// A new element (one reference) built from desc.element with its subtree,
// or null with a message when the description is malformed.
Node* BuildTree(const Description& desc, std::wstring* error);
// Gives node the state of desc.element and builds its children under it.
bool ApplyDescription(Node* node, const Description& desc, std::wstring* error);

// The image object named name in document's <resources>, or null.
std::shared_ptr<PvObject> ResourceImage(const std::shared_ptr<const XmlNode>& document, const std::wstring& name);
// The <resources> element of a document (the root itself or a child of it).
const XmlNode* ResourcesOf(const XmlNode* document);

} // namespace pv
