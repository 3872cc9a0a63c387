# Settings of the library that a build may change, compiled into a generated
# header (VarnolithSettings.h in the generated folder).
set(VARNOLITH_DOWNLOAD_HOST "download.corvane.com" CACHE STRING
  "Host of the suite's setup downloads offered after a damaged file (https)")

set(VARNOLITH_SITE_HOST "www.corvane.com" CACHE STRING
  "Host of the maker's web site, opened after a fatal error of the cleanup page (https)")

set(VARNOLITH_SHARE_HOST "share.corvane.com" CACHE STRING
  "Host of the share page that the cleanup page's result view opens (https)")

set(VARNOLITH_STATS_HOST "stats.corvane.com" CACHE STRING
  "Host of the statistics server that usage reports are addressed to (https)")

set(VARNOLITH_SEARCH_HOST "search.corvane.com" CACHE STRING
  "Host of the web search that the cleanup history offers for some programs (https)")

set(VARNOLITH_SEARCH_TAG "varnolith" CACHE STRING
  "Source tag (src) the cleanup history's web searches carry")

set(VARNOLITH_NAV_HOST "nav.corvane.com" CACHE STRING
  "Host of the suite's navigation start page that a repaired browser home page gets (https)")

set(VARNOLITH_SETTINGS_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/VarnolithSettings.h.in
  ${VARNOLITH_SETTINGS_DIR}/VarnolithSettings.h @ONLY)
