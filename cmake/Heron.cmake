# Helpers shared by every folder of the build.

# heron_library(NAME <target> [SHARED|STATIC] LINK <libs...> [QT])
# Sources are every .cpp of the calling folder and its sub-folders; the project root is the
# public include root, so that code includes "platform/core/CString.h", "common/base/CDM.h", ...
function(heron_library)
  cmake_parse_arguments(ARG "STATIC" "NAME;INCLUDE_ROOT" "LINK;PRIVATE_LINK" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(ARG_STATIC)
    add_library(${ARG_NAME} STATIC ${sources})
  else()
    add_library(${ARG_NAME} SHARED ${sources})
  endif()
  if(NOT ARG_INCLUDE_ROOT)
    set(ARG_INCLUDE_ROOT ${PROJECT_SOURCE_DIR})
  endif()
  target_include_directories(${ARG_NAME} PUBLIC ${ARG_INCLUDE_ROOT})
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_LINK} PRIVATE ${ARG_PRIVATE_LINK})
endfunction()

# heron_tests(LINK <libs...> [UI])
# Every *Test.cpp of the calling folder becomes its own test program, so that one broken
# test file does not take the others down with it.
function(heron_tests)
  cmake_parse_arguments(ARG "UI" "" "LINK" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" prefix "${rel}")
  foreach(src ${tests})
    get_filename_component(stem ${src} NAME_WE)
    set(target test_${prefix}_${stem})
    add_executable(${target} ${src})
    target_link_libraries(${target} PRIVATE ${ARG_LINK} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${target} PRIVATE HERON_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}")
    set(env "")
    if(ARG_UI)
      set(env "QT_QPA_PLATFORM=offscreen")
    endif()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
  endforeach()
endfunction()
