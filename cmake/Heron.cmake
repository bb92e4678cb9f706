# Helpers shared by every folder of the build.

# heron_embed_resources(<target> <folder> [<name>])
# Embeds every resource script (*.rc) of the library's resources folder (<folder>/resources, or
# <folder> itself when it is one) into <target>, as the function heron_embedded::<name>() (<name>
# is the target's unless given; signs other than letters, digits and "_" become "_";
# platform/core/ResourceScript.h). A new script is picked up without a CMake edit; an edited one is
# embedded again at the next build.
function(heron_embed_resources target folder)
  file(GLOB scripts CONFIGURE_DEPENDS ${folder}/resources/*.rc)
  get_filename_component(leaf ${folder} NAME)
  if(leaf STREQUAL "resources")
    file(GLOB own CONFIGURE_DEPENDS ${folder}/*.rc)
    list(APPEND scripts ${own})
  endif()
  list(SORT scripts)
  set(name ${target})
  if(ARGC GREATER 2)
    set(name ${ARGV2})
  endif()
  string(MAKE_C_IDENTIFIER ${name} ident)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_EmbeddedResources.cpp)
  string(REPLACE ";" "|" files "${scripts}")
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DIDENT=${ident} "-DFILES=${files}"
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedResources.cmake
    DEPENDS ${scripts} ${PROJECT_SOURCE_DIR}/cmake/EmbedResources.cmake
    COMMENT "Embedding the resource scripts of ${target}" VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()

# heron_library(NAME <target> [STATIC] [DIRS <sub-folders...>] [EXCLUDE_DIRS <sub-folders...>]
#               LINK <libs...> [PRIVATE_LINK <libs...>])
# Sources are every .cpp of the calling folder and its sub-folders, or of the DIRS named, less
# those under EXCLUDE_DIRS: a folder's data target names its folders and the full library takes
# the rest, so that a new folder lands in the full library. The project root is the public
# include root, so that code includes "platform/core/CString.h", "common/base/CDM.h", ...
# The resource scripts of the folder's resources/ are embedded (heron_embed_resources) into the
# target that holds that folder, or into the one marked RESOURCES when the table they fill lives
# in another target of the folder (which is then marked NO_RESOURCES).
function(heron_library)
  cmake_parse_arguments(ARG "STATIC;RESOURCES;NO_RESOURCES" "NAME;INCLUDE_ROOT" "LINK;PRIVATE_LINK;DIRS;EXCLUDE_DIRS"
                        ${ARGN})
  set(sources "")
  if(ARG_DIRS)
    foreach(dir ${ARG_DIRS})
      file(GLOB_RECURSE part CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
      list(APPEND sources ${part})
    endforeach()
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  foreach(dir ${ARG_EXCLUDE_DIRS})
    set(kept "")
    foreach(src ${sources})
      string(FIND "${src}" "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/" at)
      if(NOT at EQUAL 0)
        list(APPEND kept ${src})
      endif()
    endforeach()
    set(sources ${kept})
  endforeach()
  set(embed FALSE)
  if(ARG_RESOURCES OR (NOT ARG_NO_RESOURCES AND (NOT ARG_DIRS OR "resources" IN_LIST ARG_DIRS)
                       AND NOT "resources" IN_LIST ARG_EXCLUDE_DIRS))
    set(embed TRUE)
  endif()
  if(NOT ARG_INCLUDE_ROOT)
    set(ARG_INCLUDE_ROOT ${PROJECT_SOURCE_DIR})
  endif()
  # A part of a library whose folders hold no code yet (the kit's data) is a name to link.
  if(NOT sources AND ARG_DIRS AND NOT ARG_RESOURCES)
    add_library(${ARG_NAME} INTERFACE)
    target_include_directories(${ARG_NAME} INTERFACE ${ARG_INCLUDE_ROOT})
    target_link_libraries(${ARG_NAME} INTERFACE ${ARG_LINK})
    return()
  endif()
  if(ARG_STATIC)
    add_library(${ARG_NAME} STATIC ${sources})
  else()
    add_library(${ARG_NAME} SHARED ${sources})
  endif()
  target_include_directories(${ARG_NAME} PUBLIC ${ARG_INCLUDE_ROOT})
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_LINK} PRIVATE ${ARG_PRIVATE_LINK})
  if(embed)
    heron_embed_resources(${ARG_NAME} ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
endfunction()

# heron_module(NAME <name> LINK <libs...> [DATA_LINK <libs...>])
# A device module of modules/<name>, in three targets:
#   <name>_data     the module's link/, data/ and card/ folders: a shared library without Qt
#                   (linking DATA_LINK; by default the Qt-free halves of LINK: modkit_data,
#                   plover_data, common_base, wren, platform_core ...), which the program links
#                   for the data, settings and card classes it creates itself, and the fuzzers;
#                   an interface target while those folders are empty;
#   <name>_objects  every other .cpp of the folder (Module.cpp, analysis/, screens/, the embedded
#                   resources/), an OBJECT library the tests link;
#   <name>          the plug-in build/bin/lib<name>.so, linked from those objects, loaded at run
#                   time.
# The plug-in is compiled with hidden visibility: only the entries marked HERON_MODULE_EXPORT
# (modules/kit/ModuleExport.h) leave it, so that modules defining classes of the same name never
# meet. Both halves are built with HERON_MODULE_NAME="<name>", which makes their run-time classes
# and resources the module's own (platform/core/ResourceScope.h).
function(heron_module)
  cmake_parse_arguments(ARG "" "NAME" "LINK;DATA_LINK" ${ARGN})
  if(NOT ARG_DATA_LINK)
    # The Qt-free halves of what the module links.
    set(ARG_DATA_LINK platform_core)
    foreach(lib ${ARG_LINK})
      if(lib STREQUAL "modkit")
        list(APPEND ARG_DATA_LINK modkit_data)
      elseif(lib STREQUAL "plover")
        list(APPEND ARG_DATA_LINK plover_data)
      elseif(lib STREQUAL "common")
        list(APPEND ARG_DATA_LINK common_base)
      elseif(NOT lib MATCHES "^(platform_ui|platform_pdf|Qt6::.*)$")
        list(APPEND ARG_DATA_LINK ${lib})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES ARG_DATA_LINK)
  endif()
  # The program links every module's data target (heron/CMakeLists.txt).
  set_property(GLOBAL APPEND PROPERTY HERON_MODULES ${ARG_NAME})
  set(data_dirs link data card)
  set(data_sources "")
  foreach(dir ${data_dirs})
    file(GLOB_RECURSE part CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND data_sources ${part})
  endforeach()
  set(data ${ARG_NAME}_data)
  if(data_sources)
    add_library(${data} SHARED ${data_sources})
    target_include_directories(${data} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${data} PUBLIC ${ARG_DATA_LINK})
    target_compile_definitions(${data} PRIVATE HERON_MODULE_NAME="${ARG_NAME}")
    # Checked to load no Qt (tests/architecture).
    set_property(GLOBAL APPEND PROPERTY HERON_MODULE_DATA_TARGETS ${data})
  else()
    add_library(${data} INTERFACE)
    target_include_directories(${data} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${data} INTERFACE ${ARG_DATA_LINK})
  endif()

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(data_sources)
    list(REMOVE_ITEM sources ${data_sources})
  endif()
  set(objects ${ARG_NAME}_objects)
  add_library(${objects} OBJECT ${sources})
  set_target_properties(${objects} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${objects} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${objects} PUBLIC ${data} ${ARG_LINK})
  target_compile_definitions(${objects} PRIVATE HERON_MODULE_NAME="${ARG_NAME}")
  heron_embed_resources(${objects} ${CMAKE_CURRENT_SOURCE_DIR} ${ARG_NAME})

  add_library(${ARG_NAME} MODULE $<TARGET_OBJECTS:${objects}>)
  target_link_libraries(${ARG_NAME} PRIVATE ${data} ${ARG_LINK})
  # A symbol the plug-in lacks fails its link, not its load in front of the user.
  if(NOT HERON_SANITIZE AND NOT HERON_TSAN AND NOT HERON_FUZZ)
    target_link_options(${ARG_NAME} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()

# heron_tests(LINK <libs...> [UI])
# Every *Test.cpp of the calling folder becomes its own test program, so that one broken
# test file does not take the others down with it. UI tests run offscreen with the test driver
# and carry the label `shots`.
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
    # The discovered tests' properties reach them as one flat list of names and values, so each
    # property here holds a single value.
    set(properties TIMEOUT 300)
    if(ARG_UI)
      # The tests that draw: their pictures and documents go where HERON_SHOT_DIR says.
      target_link_libraries(${target} PRIVATE heron_test_driver)
      list(APPEND properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS shots)
    endif()
    if(HERON_SANITIZE)
      # The leak checker's one list of what system libraries keep until the process ends.
      list(APPEND properties ENVIRONMENT_MODIFICATION
           "LSAN_OPTIONS=set:suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
    endif()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
  endforeach()
endfunction()
