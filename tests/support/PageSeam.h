#pragma once
// Test builds only: gives the single main page its UI engine without a
// host, and ends it, so units that reach the page's engine can be tested
// before the page exists as the host creates it.
#include "page/VarnolithUIPage.h"

namespace varnolith {

struct VarnolithUIPageTestSeam {
    static void SetUIEngine(PaviloUI::Isite_engine* engine) { GetVarnolithUIPage()->m_uiEngine = engine; }
    static void DestroyPage() { delete GetVarnolithUIPage(); }
};

} // namespace varnolith
