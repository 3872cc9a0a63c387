#pragma once
// Plain GDI painting of a tree, so that a screenshot shows what a window
// holds: backgrounds, texts in their style colours (rich-text markup
// honoured), images as labelled swatches, check marks, progress bars and
// list headers. Program-drawn elements paint themselves through their
// outer object's OnDraw.
#include "Node.h"

#include <string>
#include <vector>

namespace pv {

class WindowObject;

void PaintWindow(WindowObject* window, HDC dc);
void PaintTree(Node* node, HDC dc);
// The extent of the node's text in its style's font.
SIZE MeasureText(Node* node);

// One run of a rich text: "[.]color=rgb(r,g,b);fsize=14;bold=true;[/.]"
// headers style the text after them up to the next header.
struct TextRun {
    std::wstring text;
    bool hasColor = false;
    COLORREF color = 0;
    int size = 0; // pixels, 0: the style's
    int bold = -1; // -1: the style's
};
std::vector<TextRun> ParseRichText(const std::wstring& text);

} // namespace pv
