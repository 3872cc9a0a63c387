#pragma once
// The interface tables of an element. Each facet is one table over the same
// node; the operations forward to the node, every position the node does
// not implement traps.
#include "Node.h"
#include "Traps.h"

namespace pv {

// Gives the node the facets its kind answers.
void AttachFacets(Node* node);

} // namespace pv
