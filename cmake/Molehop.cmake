# Helpers shared by every folder's CMakeLists.

set(MOLEHOP_WARNINGS -Wall -Wextra)
# GCC 12 warns of an overlapping memcpy in `"text" + std::string` once inlined at -O2 (its bug 105329, a
# false positive in the standard library's own code); later compilers do not.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND MOLEHOP_WARNINGS -Wno-restrict)
endif()
if(MOLEHOP_WERROR)
  list(APPEND MOLEHOP_WARNINGS -Werror)
endif()

# The packaged data folder of a build tree is <build dir>/assets: the committed assets/ are copied there
# (and config/ and BuildGame/ beside it, to <build dir>/config and <build dir>/BuildGame), and files made
# by the build (rendered music...) are written there too, under MOLEHOP_STAGED_ASSETS_DIR. Application finds it by walking up from the
# program's folder, so no source path is baked into a binary. The engine depends on this target, so
# every program does.
set(MOLEHOP_STAGED_ASSETS_DIR ${CMAKE_BINARY_DIR}/assets)
add_custom_target(molehop_assets ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/assets ${MOLEHOP_STAGED_ASSETS_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/config ${CMAKE_BINARY_DIR}/config
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/BuildGame ${CMAKE_BINARY_DIR}/BuildGame
  COMMENT "Staging the packaged data in ${MOLEHOP_STAGED_ASSETS_DIR}"
  VERBATIM)

# The layers of src/, bottom up. Folders of one entry (comma-separated) form one layer. A library links
# and includes only layers below its own: molehop_library checks the links when the configuration ends,
# tests/layers checks the includes. tools/, tests/, bench/ and fuzz/ may use every layer.
# Service start-up (services/startup) is part of the services layer: the ads read its settings record, and
# it starts the ad coordinator through a hook the ads library sets, not by including it.
# The renderer and the mixer sit just above the engine and the art, shared by the hosts that draw and play.
# The hosts (sim, desktop, web) are one layer of separate libraries: none includes or links another, and
# what they all need to be driven (the option parser, scripted input, the bot, the trace) is in app.
set(MOLEHOP_LAYERS engine art "render,mixer" sdk utils services "content,ads,crosspromo" "gameplay,screens" app "sim,desktop,web")

# molehop_layer_of(<folder below src/> <out variable>): the layer's index in MOLEHOP_LAYERS.
# A sub-folder that is not a layer of its own (sdk/firebase, gameplay/catalogue) is in its parent's layer.
function(molehop_layer_of folder out)
  set(candidate ${folder})
  while(candidate)
    set(index 0)
    foreach(layer ${MOLEHOP_LAYERS})
      string(REPLACE "," ";" members "${layer}")
      if(candidate IN_LIST members)
        set(${out} ${index} PARENT_SCOPE)
        return()
      endif()
      math(EXPR index "${index} + 1")
    endforeach()
    get_filename_component(candidate "${candidate}" DIRECTORY)
  endwhile()
  message(FATAL_ERROR "src/${folder} is in no layer of MOLEHOP_LAYERS (cmake/Molehop.cmake)")
endfunction()

# Deferred to the end of the configuration, when every library exists: a library may link only
# libraries of lower layers.
function(molehop_check_links name)
  get_target_property(layer ${name} MOLEHOP_LAYER)
  get_target_property(root ${name} MOLEHOP_ROOT)
  get_target_property(links ${name} LINK_LIBRARIES)
  foreach(link ${links})
    if(TARGET ${link})
      get_target_property(linkLayer ${link} MOLEHOP_LAYER)
      get_target_property(linkRoot ${link} MOLEHOP_ROOT)
      # Libraries of one top folder (sdk/firebase and sdk/common) may share helpers within their layer.
      if(linkLayer EQUAL layer AND linkRoot STREQUAL root)
        continue()
      endif()
      if(NOT linkLayer STREQUAL "linkLayer-NOTFOUND" AND NOT linkLayer LESS layer)
        message(FATAL_ERROR "The library ${name} links ${link}, which is not in a layer below its own "
                            "(MOLEHOP_LAYERS in cmake/Molehop.cmake)")
      endif()
    endif()
  endforeach()
endfunction()

# The standard headers and glm, and the engine's core headers (objects, components, the runtime,
# routines, logging, math) that nearly every source of the game includes, are precompiled once (target
# molehop_pch, compiled with the engine's flags) and reused by every library compiled with the same flags;
# the renderer and the desktop host, built with flags of their own (SDL's), have their own copies.
# Warnings in a precompiled header are not reported, so the engine itself precompiles only the standard
# headers and glm: its core headers are compiled, warnings and all, with the engine's own sources. A
# source that uses one of the core headers without including it still fails to build: the fuzz build,
# which `./test` also runs, compiles every library without precompiled headers (it instruments some
# libraries and not others, so their flags differ and they could not share one).
set(MOLEHOP_STANDARD_HEADERS <algorithm> <array> <chrono> <cmath> <coroutine> <cstdint> <cstdio> <cstring> <deque>
    <filesystem> <fstream> <functional> <map> <memory> <mutex> <optional> <span> <stdexcept> <string>
    <string_view> <unordered_map> <utility> <variant> <vector> <glm/glm.hpp> <glm/gtc/matrix_transform.hpp>
    <glm/gtc/quaternion.hpp>)
set(MOLEHOP_COMMON_HEADERS ${MOLEHOP_STANDARD_HEADERS} <engine/core/Object.h> <engine/core/GameObject.h>
    <engine/core/MonoBehaviour.h> <engine/core/Runtime.h> <engine/core/Transform.h> <engine/core/Routine.h>
    <engine/core/Debug.h> <engine/core/Application.h> <engine/core/Time.h> <engine/math/Math.h>
    <engine/math/Color.h> <engine/math/Mathf.h>)
function(molehop_precompile_common name)
  if(MOLEHOP_FUZZ)
    return()
  endif()
  if(name STREQUAL "engine")
    target_precompile_headers(engine PRIVATE ${MOLEHOP_STANDARD_HEADERS})
    set(empty ${CMAKE_BINARY_DIR}/molehop_pch.cpp)
    file(CONFIGURE OUTPUT ${empty} CONTENT "// The precompiled headers' own target compiles nothing else.\n")
    add_library(molehop_pch STATIC ${empty})
    target_compile_options(molehop_pch PRIVATE ${MOLEHOP_WARNINGS})
    target_link_libraries(molehop_pch PRIVATE engine)
    target_precompile_headers(molehop_pch PRIVATE ${MOLEHOP_COMMON_HEADERS})
  elseif(name STREQUAL "desktop" OR name STREQUAL "render")
    target_precompile_headers(${name} PRIVATE ${MOLEHOP_COMMON_HEADERS})
  else()
    target_precompile_headers(${name} REUSE_FROM molehop_pch)
  endif()
endfunction()

# molehop_library(<name> [FOLDERS <folders below src/>...] [DEPS <targets>...] [EXCLUDE <file names>...])
# One static library from every .cpp of its folders (default: the calling folder) but the excluded ones
# (programs' mains) and those of sub-folders that are libraries of their own (with a CMakeLists.txt).
# Headers are included as "<folder>/<Header>.h". A library exports only its own folders, through links
# in <build dir>/include/<name>/, so a library sees the headers of itself and of what it links, not
# all of src/.
function(molehop_library name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPS;EXCLUDE" ${ARGN})
  if(NOT ARG_FOLDERS)
    file(RELATIVE_PATH ARG_FOLDERS ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  set(sources)
  foreach(folder ${ARG_FOLDERS})
    set(dir ${PROJECT_SOURCE_DIR}/src/${folder})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
    file(GLOB_RECURSE own_libraries ${dir}/*/CMakeLists.txt)
    foreach(other ${own_libraries})
      get_filename_component(other_dir ${other} DIRECTORY)
      list(FILTER found EXCLUDE REGEX "^${other_dir}/")
    endforeach()
    list(APPEND sources ${found})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${dir} ${root}/${folder} SYMBOLIC)
  endforeach()
  foreach(excluded ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "/${excluded}$")
  endforeach()
  list(GET ARG_FOLDERS 0 first_folder)
  molehop_layer_of(${first_folder} layer)

  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${root})
  target_compile_options(${name} PRIVATE ${MOLEHOP_WARNINGS})
  molehop_precompile_common(${name})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  string(REGEX REPLACE "/.*" "" top_folder "${first_folder}")
  set_target_properties(${name} PROPERTIES MOLEHOP_LAYER ${layer} MOLEHOP_ROOT ${top_folder})
  # The name is put in now: a deferred call's arguments are otherwise read when it runs.
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL molehop_check_links [[${name}]])")
endfunction()

# molehop_tests(<name> [SEPARATE] [DEPS <targets>...] [LABELS <labels>...])
# One GoogleTest program from every .cpp in the calling folder, registered with CTest (with the labels).
# Its files are compiled eight to a unit (CMake's unity build): at -O0 with the sanitizers, most of a
# test file's compile time goes to emitting the same GoogleTest and standard-library code every other
# file emits too, and a unit emits it once. Test files therefore keep their file-scope names distinct
# within a program; SEPARATE compiles each file on its own (for files that bring whole namespaces in).
function(molehop_tests name)
  cmake_parse_arguments(ARG "SEPARATE" "" "DEPS;LABELS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  if(NOT ARG_SEPARATE)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
  target_compile_options(${name} PRIVATE ${MOLEHOP_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_support GTest::gmock GTest::gtest_main PkgConfig::httplib)
  # GoogleTest and the engine's umbrella header, which most tests use, are parsed once (with the engine's
  # tests) for every test program compiled with the same flags; the desktop host's tests, built with
  # flags of their own, parse them once for themselves.
  if(name STREQUAL "engine_tests" OR name STREQUAL "desktop_tests")
    target_precompile_headers(${name} PRIVATE <gmock/gmock.h> <gtest/gtest.h> <engine/Engine.h>)
  else()
    target_precompile_headers(${name} REUSE_FROM engine_tests)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "MOLEHOP_SOURCE_DIR=${PROJECT_SOURCE_DIR}" LABELS "${ARG_LABELS}")
endfunction()

# molehop_fuzz_replay(<name> <source> <library>)
# The corpus fuzz/corpus/<name>/ of the fuzz target fuzz/<Source>.cpp as a CTest regression case: every
# file through the target's entry, built with this build's compiler and sanitizers.
function(molehop_fuzz_replay name source library)
  add_executable(fuzz_replay_${name} ${PROJECT_SOURCE_DIR}/fuzz/ReplayMain.cpp ${PROJECT_SOURCE_DIR}/fuzz/${source})
  target_compile_options(fuzz_replay_${name} PRIVATE ${MOLEHOP_WARNINGS})
  target_link_libraries(fuzz_replay_${name} PRIVATE ${library})
  add_test(NAME FuzzCorpus.${name} COMMAND fuzz_replay_${name} ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
endfunction()
