# Placing modules in the suite install folder, and the Wine side of tests.

# Everything that makes up the laid-out suite folder.
add_custom_target(varnolith_suite ALL)

# varnolith_place(<target> [SUBDIR <folder below the suite folder>] [NOT_SUITE])
# puts the target's binary where the suite keeps it; unless NOT_SUITE it
# becomes part of varnolith_suite.
function(varnolith_place target)
  cmake_parse_arguments(P "NOT_SUITE" "SUBDIR" "" ${ARGN})
  if(NOT P_NOT_SUITE)
    add_dependencies(varnolith_suite ${target})
  endif()
  set(dir ${VARNOLITH_SUITE_DIR})
  if(P_SUBDIR)
    set(dir ${VARNOLITH_SUITE_DIR}/${P_SUBDIR})
  endif()
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${dir}
    LIBRARY_OUTPUT_DIRECTORY ${dir}
    PREFIX "")
endfunction()

# varnolith_place_file(<target> <source file> <path below the suite folder>)
# copies a data file of the source tree into the suite folder, as part of
# varnolith_suite.
function(varnolith_place_file target source relative)
  set(out ${VARNOLITH_SUITE_DIR}/${relative})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${out}
    DEPENDS ${source}
    COMMENT "Placing ${relative}")
  add_custom_target(${target} ALL DEPENDS ${out})
  add_dependencies(varnolith_suite ${target})
endfunction()

# A Linux path as Wine's Z: drive shows it.
function(varnolith_wine_path out path)
  string(REPLACE "/" "\\" p "${path}")
  set(${out} "Z:${p}" PARENT_SCOPE)
endfunction()

varnolith_wine_path(VARNOLITH_SUITE_WINPATH ${VARNOLITH_SUITE_DIR})
varnolith_wine_path(VARNOLITH_LIB_WINPATH ${VARNOLITH_LIB_DIR})

# The Wine environment, from the one file the scripts read too.
set(VARNOLITH_WINE_ENV_FILE ${CMAKE_CURRENT_LIST_DIR}/wine.env)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VARNOLITH_WINE_ENV_FILE})
file(STRINGS ${VARNOLITH_WINE_ENV_FILE} wine_env_lines REGEX "^[A-Z_][A-Z0-9_]*=")
set(VARNOLITH_WINE_ENV)
foreach(line ${wine_env_lines})
  string(FIND "${line}" "=" eq)
  string(SUBSTRING "${line}" 0 ${eq} name)
  math(EXPR eq "${eq} + 1")
  string(SUBSTRING "${line}" ${eq} -1 value)
  if(name STREQUAL "WINEPREFIX")
    if(NOT IS_ABSOLUTE "${value}")
      set(value ${CMAKE_BINARY_DIR}/${value})
    endif()
    set(VARNOLITH_WINEPREFIX ${value} CACHE PATH "Wine prefix the tests run in")
    set(value ${VARNOLITH_WINEPREFIX})
  endif()
  list(APPEND VARNOLITH_WINE_ENV "${name}=${value}")
endforeach()

# What every test process sees. The Wine server is started by
# scripts/test.sh before CTest runs.
set(VARNOLITH_TEST_ENV
  ${VARNOLITH_WINE_ENV}
  "VARNOLITH_SUITE=${VARNOLITH_SUITE_WINPATH}"
  "VARNOLITH_BUILD_DIR=${CMAKE_BINARY_DIR}"
  "VARNOLITH_SOURCE_DIR=${CMAKE_SOURCE_DIR}")

# Adds every direct subfolder of the current source folder that holds a
# CMakeLists.txt, in name order; EXCEPT names folders to leave out.
function(varnolith_add_subfolders)
  cmake_parse_arguments(S "" "" "EXCEPT" ${ARGN})
  file(GLOB children CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT children)
  foreach(child ${children})
    get_filename_component(dir ${child} DIRECTORY)
    get_filename_component(leaf ${dir} NAME)
    if(NOT leaf IN_LIST S_EXCEPT)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
