# Precompiled headers: the standard library, POSIX, Qt and test framework headers most sources
# include, parsed once per build instead of once per source.
#
# Every C++ target of the tree takes them at the end of the configuration (nothing to add to a
# folder's CMakeLists.txt). A precompiled header is only usable where the compiler's flags agree
# with those it was made with (position-independent code for libraries, position-independent
# executables for the programs without Qt, Qt's and the test framework's definitions), so the
# targets fall in four groups, each reusing the header of one small host target:
#   heron_pch_lib       libraries and programs without Qt or the test framework
#   heron_pch_qt        those linking Qt Widgets (Qt's usage requirements make them -fPIC)
#   heron_pch_test      test programs without Qt
#   heron_pch_qt_test   test programs with Qt; they are built with QT_NO_KEYWORDS, as a fixture
#                       may name a member `slots` that Qt's keyword macros would take
# Clang (the fuzz build) takes none: its precompiled header refuses any difference of definitions.
# The address and undefined-behaviour sanitizer build takes them (its flags are every target's); the
# thread sanitizer build, built rarely, does not.
# A source that cannot take one is marked SKIP_PRECOMPILE_HEADERS; a target that cannot, with the
# target property HERON_NO_PCH.

option(HERON_PCH "Precompile the standard, Qt and test framework headers" ON)

set(HERON_PCH_STD
    <algorithm> <array> <atomic> <chrono> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
    <deque> <filesystem> <fstream> <functional> <iterator> <limits> <list> <map> <memory> <mutex>
    <optional> <set> <span> <sstream> <string> <string_view> <thread> <utility> <vector>
    <fcntl.h> <sys/stat.h> <unistd.h>)
set(HERON_PCH_QT <QApplication> <QColor> <QFont> <QImage> <QPainter> <QPixmap> <QPointer> <QString>
    <QWidget>)
set(HERON_PCH_TEST <gtest/gtest.h>)

# heron_pch_links(<target> <var>): what <target> is compiled with from what it links, directly or
# through the usage requirements of the targets it links: "qt" (Qt Widgets), "anyqt" (any Qt
# library), "gtest" (the test framework), "other" (another package's compile options or
# definitions, such as -pthread, which a shared header would not have been made with).
function(heron_pch_links target var)
  get_target_property(items ${target} LINK_LIBRARIES)
  heron_pch_link_items("${items}" links)
  set(${var} ${links} PARENT_SCOPE)
endfunction()

function(heron_pch_link_items items var)
  set(links "")
  foreach(item ${items})
    # What a static library links privately does not reach its users' compilation.
    if(item MATCHES "^\\$<LINK_ONLY:")
      continue()
    elseif(item MATCHES "^Qt6?::Widgets$")
      list(APPEND links qt anyqt)
    elseif(item MATCHES "^Qt6?::")
      list(APPEND links anyqt)
    elseif(item MATCHES "^GTest::")
      list(APPEND links gtest)
    elseif(item MATCHES "^PkgConfig::")
      # A package's flags, defined in its folder's scope only.
      list(APPEND links other)
    elseif(TARGET ${item})
      get_target_property(aliased ${item} ALIASED_TARGET)
      if(aliased)
        set(item ${aliased})
      endif()
      get_property(known GLOBAL PROPERTY HERON_PCH_USAGE_${item} SET)
      if(known)
        get_property(sub GLOBAL PROPERTY HERON_PCH_USAGE_${item})
      else()
        set(sub "")
        get_target_property(imported ${item} IMPORTED)
        if(imported)
          get_target_property(options ${item} INTERFACE_COMPILE_OPTIONS)
          get_target_property(definitions ${item} INTERFACE_COMPILE_DEFINITIONS)
          if(options OR definitions)
            set(sub other)
          endif()
        endif()
        get_target_property(next ${item} INTERFACE_LINK_LIBRARIES)
        if(next)
          heron_pch_link_items("${next}" more)
          list(APPEND sub ${more})
        endif()
        set_property(GLOBAL PROPERTY HERON_PCH_USAGE_${item} "${sub}")
      endif()
      list(APPEND links ${sub})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES links)
  set(${var} ${links} PARENT_SCOPE)
endfunction()

# The targets of <dir> and its sub-folders.
function(heron_pch_targets dir out_var)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    heron_pch_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out_var} ${targets} PARENT_SCOPE)
endfunction()

# The number of C++ sources <target> compiles itself.
function(heron_pch_source_count target out_var)
  get_target_property(sources ${target} SOURCES)
  set(count 0)
  foreach(src ${sources})
    if(src MATCHES "\\.cpp$" AND NOT src MATCHES "^\\$<")
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  set(${out_var} ${count} PARENT_SCOPE)
endfunction()

function(heron_pch_host name)
  cmake_parse_arguments(ARG "PIE" "" "LINK;DEFINITIONS;HEADERS" ${ARGN})
  set(src ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  file(CONFIGURE OUTPUT ${src} CONTENT "// The host of a precompiled header; compiles to nothing.\n")
  add_library(${name} OBJECT ${src})
  target_link_libraries(${name} PRIVATE ${ARG_LINK})
  target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
  if(ARG_PIE)
    # What a program without Qt is compiled with.
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${name} PRIVATE -fPIE)
  endif()
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()

function(heron_precompile_all)
  if(NOT HERON_PCH)
    return()
  endif()
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR HERON_TSAN)
    return()
  endif()
  heron_pch_targets(${PROJECT_SOURCE_DIR} targets)
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  heron_pch_host(heron_pch_lib HEADERS ${HERON_PCH_STD})
  heron_pch_host(heron_pch_qt LINK Qt6::Widgets HEADERS ${HERON_PCH_STD} ${HERON_PCH_QT})
  if(HERON_TESTS)
    heron_pch_host(heron_pch_test PIE LINK GTest::gtest HEADERS ${HERON_PCH_STD} ${HERON_PCH_TEST})
    heron_pch_host(heron_pch_qt_test LINK Qt6::Widgets GTest::gtest DEFINITIONS QT_NO_KEYWORDS
                   HEADERS ${HERON_PCH_STD} ${HERON_PCH_QT} ${HERON_PCH_TEST})
  endif()
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    get_target_property(imported ${target} IMPORTED)
    get_target_property(opt_out ${target} HERON_NO_PCH)
    if(imported OR opt_out OR NOT type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY|STATIC_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    heron_pch_source_count(${target} count)
    if(count EQUAL 0)
      continue()
    endif()
    heron_pch_links(${target} links)
    if("other" IN_LIST links)
      continue()
    endif()
    set(qt FALSE)
    set(anyqt FALSE)
    set(gtest FALSE)
    if("qt" IN_LIST links)
      set(qt TRUE)
    endif()
    if("anyqt" IN_LIST links)
      set(anyqt TRUE)
    endif()
    if("gtest" IN_LIST links)
      set(gtest TRUE)
    endif()
    set(host heron_pch_lib)
    if(type STREQUAL "EXECUTABLE" AND anyqt AND NOT qt)
      # Qt makes a program -fPIC; the few with Qt's painting alone take none.
      continue()
    elseif(type STREQUAL "EXECUTABLE" AND gtest AND HERON_TESTS)
      if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        # GCC 12 inlines libstdc++'s string concatenation differently after the header and then
        # reports copies out of bounds of the string it is building, or overflowing it, which
        # cannot be.
        target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow)
      endif()
      if(qt)
        set(host heron_pch_qt_test)
        target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS)
      else()
        set(host heron_pch_test)
      endif()
    elseif(qt)
      set(host heron_pch_qt)
    elseif(type STREQUAL "EXECUTABLE")
      # A program without Qt is compiled -fPIE, the libraries' header -fPIC: its own header
      # would cost more than it saves in the few such programs.
      continue()
    endif()
    target_precompile_headers(${target} REUSE_FROM ${host})
  endforeach()
endfunction()

cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL heron_precompile_all)
