#pragma once

namespace varnolith {

extern const wchar_t* const kTextTrue;
extern const wchar_t* const kTextFalse;

} // namespace varnolith
