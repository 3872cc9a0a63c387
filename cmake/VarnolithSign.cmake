# The keys the signature check trusts and the build signs with.
#
# VARNOLITH_SIGN_KEYSET names a key-set file (format: tools/vnsign/keyset.py).
# Empty (the default): the build makes a test key set in the build tree once,
# with the native openssl. Only the public half reaches the library, through
# a generated header; no key is ever part of the sources.
set(VARNOLITH_SIGN_KEYSET "" CACHE FILEPATH
  "Key set of the embedded signatures (empty: a test key set generated into the build tree)")

set(VARNOLITH_SIGNER ${CMAKE_SOURCE_DIR}/tools/varnolith_sign.py)
file(GLOB VARNOLITH_SIGNER_SOURCES ${CMAKE_SOURCE_DIR}/tools/varnolith_sign.py
  ${CMAKE_SOURCE_DIR}/tools/vnsign/*.py)

if(VARNOLITH_SIGN_KEYSET)
  set(VARNOLITH_SIGN_KEYS ${VARNOLITH_SIGN_KEYSET})
else()
  set(VARNOLITH_SIGN_KEYS ${CMAKE_BINARY_DIR}/keys/test-keyset.txt)
  if(NOT EXISTS ${VARNOLITH_SIGN_KEYS})
    message(STATUS "Generating a test key set in ${VARNOLITH_SIGN_KEYS}")
    execute_process(
      COMMAND ${VARNOLITH_PYTHON} ${VARNOLITH_SIGNER} genkeys --openssl ${VARNOLITH_OPENSSL_CLI}
              ${VARNOLITH_SIGN_KEYS}
      RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "Could not generate the test key set")
    endif()
  endif()
endif()

set(VARNOLITH_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
execute_process(
  COMMAND ${VARNOLITH_PYTHON} ${VARNOLITH_SIGNER} header ${VARNOLITH_SIGN_KEYS}
          ${VARNOLITH_GENERATED_DIR}/VarnolithSignKeys.h
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "Key set ${VARNOLITH_SIGN_KEYS} is unusable")
endif()
# A key set of public keys only builds the library but cannot sign: then
# nothing is signed and the tests that need signed files fail.
execute_process(COMMAND ${VARNOLITH_PYTHON} ${VARNOLITH_SIGNER} can-sign ${VARNOLITH_SIGN_KEYS}
  RESULT_VARIABLE rc)
if(rc EQUAL 0)
  set(VARNOLITH_SIGN_CAN_SIGN ON)
else()
  set(VARNOLITH_SIGN_CAN_SIGN OFF)
  message(WARNING "Key set ${VARNOLITH_SIGN_KEYS} has no private keys: modules are left unsigned "
                  "and the tests of signed files fail")
endif()
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${VARNOLITH_SIGN_KEYS} ${VARNOLITH_SIGNER_SOURCES})

# varnolith_sign_file(OUTPUT <file> INPUT <file> [DEPENDS ...] STEPS <step>...)
# makes a signed copy of a file at build time; the steps are those of
# tools/varnolith_sign.py ("trailer", "container:kind=2,expiry=past", ...).
function(varnolith_sign_file)
  cmake_parse_arguments(S "" "OUTPUT;INPUT" "DEPENDS;STEPS" ${ARGN})
  add_custom_command(OUTPUT ${S_OUTPUT}
    COMMAND ${VARNOLITH_PYTHON} ${VARNOLITH_SIGNER} sign --keys ${VARNOLITH_SIGN_KEYS}
            ${S_INPUT} ${S_OUTPUT} ${S_STEPS}
    DEPENDS ${S_INPUT} ${S_DEPENDS} ${VARNOLITH_SIGN_KEYS} ${VARNOLITH_SIGNER_SOURCES}
    COMMENT "Signing ${S_OUTPUT}"
    VERBATIM)
endfunction()

# varnolith_sign(<target> KIND trailer|container|resource [CONTAINER_KIND 1|2|3]
#                [EXPIRY past|future|<FILETIME>] [STEPS <extra step>...])
# signs the target's binary in place after every link. KIND resource also
# adds the 128-byte RCDATA 864 block that the signature is written into.
function(varnolith_sign target)
  cmake_parse_arguments(S "" "KIND;CONTAINER_KIND;EXPIRY" "STEPS" ${ARGN})
  if(NOT VARNOLITH_SIGN_CAN_SIGN)
    return()
  endif()
  if(S_KIND STREQUAL "trailer")
    set(step trailer)
  elseif(S_KIND STREQUAL "container")
    if(NOT S_CONTAINER_KIND)
      set(S_CONTAINER_KIND 2)
    endif()
    set(step "container:kind=${S_CONTAINER_KIND}")
    if(S_EXPIRY)
      string(APPEND step ",expiry=${S_EXPIRY}")
    endif()
  elseif(S_KIND STREQUAL "resource")
    set(step resource)
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/SignatureBlock.rc)
  else()
    message(FATAL_ERROR "varnolith_sign(${target}): KIND must be trailer, container or resource")
  endif()
  # A new key set or signer relinks the target, so it is signed again.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${VARNOLITH_SIGN_KEYS} ${VARNOLITH_SIGNER_SOURCES})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${VARNOLITH_PYTHON} ${VARNOLITH_SIGNER} sign --keys ${VARNOLITH_SIGN_KEYS}
            $<TARGET_FILE:${target}> $<TARGET_FILE:${target}> ${step} ${S_STEPS}
    COMMENT "Signing ${target} (${S_KIND})"
    VERBATIM)
endfunction()
