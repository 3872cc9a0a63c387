#pragma once
// The headers of the framework's rich texts: a header sets the colour, the
// size (negative: in points) and the weight of the text after it, up to the
// next header. Every window's rich texts take theirs from here, each spelt
// as the look was first given.

namespace varnolith {

// The list's title summary and the scanning title.
inline const wchar_t* const kRichDark14Bold = L"[.]color=rgb(68,68,68);fsize=14;bold=true;[/.]";
inline const wchar_t* const kRichOrange14Bold = L"[.]color=rgb(255,102,0);fsize=14;bold=true;[/.]";
// A row's source and size lines.
inline const wchar_t* const kRichGray12pt = L"[.]color=rgb(128,128,128);fsize=-12;bold=false;[/.]";
inline const wchar_t* const kRichRed12pt = L"[.]color=rgb(248,0,0);fsize=-12;bold=false;[/.]";
inline const wchar_t* const kRichOrange12pt = L"[.]color=rgb(255,102,0);fsize=-12;bold=false;[/.]";
// The result view.
inline const wchar_t* const kRichGray17pt = L"[.]color=rgb(71,71,71);fsize=-17;bold=false;[/.]";
inline const wchar_t* const kRichOrange17ptBold = L"[.]color=rgb(255,102,00);fsize=-17;bold=true;[/.]";
// The title line after a clean.
inline const wchar_t* const kRichLightGray12 = L"[.]color=rgb(170,170,170);fsize=12;bold=false;[/.]";
inline const wchar_t* const kRichOrange12Bold = L"[.]color=rgb(255,102,00);fsize=12;bold=true;[/.]";
// The confirmation's count sentence.
inline const wchar_t* const kRichBlack12Bold = L"[.]color=rgb(0,0,0);fsize=12;bold=true;[/.]";
inline const wchar_t* const kRichGreen = L"[.]color=rgb(0,128,0);[/.]";
inline const wchar_t* const kRichBlack12BoldAfterCount = L"[.]color=rgb(0,0,0);;fsize=12;bold=true;[/.]";

} // namespace varnolith
