# Who sees which headers.
#
# varnolith_include: include/, what the library shares with the suite and
# the engine.
# varnolith_atl: the ATL-like layer alone, through an include root in the
# build folder that holds nothing but a link named atl to VarnolithUI/atl.
# Code outside the library (stand-ins, the demo host, test helpers) reaches
# "atl/..." there and no other header of the library: a stand-in built from
# the code it stands in for would hide that code's faults from every test.
# The library's own headers come with varnolith_code (or varnolith_headers,
# VarnolithUI/CMakeLists.txt).
add_library(varnolith_include INTERFACE)
target_include_directories(varnolith_include INTERFACE ${CMAKE_SOURCE_DIR}/include)

set(VARNOLITH_ATL_ROOT ${CMAKE_BINARY_DIR}/atl-root)
file(MAKE_DIRECTORY ${VARNOLITH_ATL_ROOT})
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/VarnolithUI/atl ${VARNOLITH_ATL_ROOT}/atl SYMBOLIC)
add_library(varnolith_atl INTERFACE)
target_include_directories(varnolith_atl INTERFACE ${VARNOLITH_ATL_ROOT})
