# Third-party libraries for MinGW, built by scripts/setup.sh into a cache
# outside the work tree (nothing third-party is committed).
set(VARNOLITH_DEPS "" CACHE PATH "Cache folder of scripts/setup.sh")
if(NOT VARNOLITH_DEPS)
  if(DEFINED ENV{VARNOLITH_DEPS_CACHE} AND NOT "$ENV{VARNOLITH_DEPS_CACHE}" STREQUAL "")
    set(VARNOLITH_DEPS $ENV{VARNOLITH_DEPS_CACHE})
  else()
    set(VARNOLITH_DEPS $ENV{HOME}/.cache/varnolith-deps)
  endif()
endif()

foreach(dep openssl-asm/lib/libcrypto.a minizip/lib/libminizip.a zlib/lib/libz.a)
  if(NOT EXISTS ${VARNOLITH_DEPS}/${dep})
    message(FATAL_ERROR "${VARNOLITH_DEPS}/${dep} is missing: run scripts/setup.sh")
  endif()
endforeach()

add_library(Varnolith::crypto STATIC IMPORTED GLOBAL)
set_target_properties(Varnolith::crypto PROPERTIES
  IMPORTED_LOCATION ${VARNOLITH_DEPS}/openssl-asm/lib/libcrypto.a
  INTERFACE_INCLUDE_DIRECTORIES ${VARNOLITH_DEPS}/openssl-asm/include
  INTERFACE_LINK_LIBRARIES "ws2_32;crypt32;advapi32;user32")

add_library(Varnolith::zlib STATIC IMPORTED GLOBAL)
set_target_properties(Varnolith::zlib PROPERTIES
  IMPORTED_LOCATION ${VARNOLITH_DEPS}/zlib/lib/libz.a
  INTERFACE_INCLUDE_DIRECTORIES ${VARNOLITH_DEPS}/zlib/include)

add_library(Varnolith::minizip STATIC IMPORTED GLOBAL)
set_target_properties(Varnolith::minizip PROPERTIES
  IMPORTED_LOCATION ${VARNOLITH_DEPS}/minizip/lib/libminizip.a
  INTERFACE_INCLUDE_DIRECTORIES ${VARNOLITH_DEPS}/minizip/include
  INTERFACE_LINK_LIBRARIES Varnolith::zlib)

find_program(VARNOLITH_OPENSSL_CLI openssl REQUIRED)
find_program(VARNOLITH_PYTHON python3 REQUIRED)
find_program(VARNOLITH_OBJDUMP ${VARNOLITH_CROSS}-objdump REQUIRED)
