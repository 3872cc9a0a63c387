# Settings of the library that a build may change, compiled into a generated
# header (VarnolithSettings.h in the generated folder).
set(VARNOLITH_DOWNLOAD_HOST "download.corvane.com" CACHE STRING
  "Host of the suite's setup downloads offered after a damaged file (https)")

set(VARNOLITH_STATS_HOST "stats.corvane.com" CACHE STRING
  "Host of the statistics server that usage reports are addressed to (https)")

set(VARNOLITH_SETTINGS_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/VarnolithSettings.h.in
  ${VARNOLITH_SETTINGS_DIR}/VarnolithSettings.h @ONLY)
