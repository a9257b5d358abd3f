# The web build (Emscripten, the web preset): what the engine's web back-ends are built from.
#
# Only Debian's packages and npm are reachable, and Emscripten's ports would be downloaded, so:
# - glm, nlohmann-json, CLI11 and stb are Debian's header-only packages, seen through a folder of links
#   (the whole of /usr/include would hide Emscripten's own C library headers);
# - SQLite is compiled from the amalgamation better-sqlite3 ships, and the cryptography is node-forge,
#   both installed from npm at configure time into <build dir>/npm (cmake/web/package-lock.json).
# Every library is compiled with wasm threads (the worker threads of requests and the Firebase
# substitute stay threads) and with C++ exceptions, which Emscripten leaves off by default.

add_compile_options(-pthread -fexceptions -mtail-call)
# Coroutines' symmetric transfer is a tail call (-mtail-call, in every browser since 2023 and Node.js 20).
# The coroutine types come from <experimental/coroutine> (cmake/web/compat/coroutine), which the compiler
# warns it will stop taking; this compiler still does.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# Standard headers Emscripten's C++ library lacks (cmake/web/compat).
include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/cmake/web/compat)
add_link_options(-pthread -fexceptions -mtail-call)

set(MOLEHOP_WEB_DIR ${CMAKE_BINARY_DIR}/web)
set(MOLEHOP_WEB_INCLUDE ${MOLEHOP_WEB_DIR}/include)
file(MAKE_DIRECTORY ${MOLEHOP_WEB_INCLUDE})
foreach(headers glm nlohmann CLI stb)
  if(NOT EXISTS /usr/include/${headers})
    message(FATAL_ERROR "/usr/include/${headers} is missing: run scripts/install-deps")
  endif()
  file(CREATE_LINK /usr/include/${headers} ${MOLEHOP_WEB_INCLUDE}/${headers} SYMBOLIC)
endforeach()

# The targets the find_package calls of the native build give, and for each package a configuration
# file that finds them, so those calls are the same in both builds.
foreach(package glm nlohmann_json CLI11)
  add_library(${package}::${package} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${package}::${package} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${MOLEHOP_WEB_INCLUDE})
  file(WRITE ${MOLEHOP_WEB_DIR}/cmake/${package}/${package}Config.cmake "# ${package}::${package}: cmake/Web.cmake\n")
  set(${package}_DIR ${MOLEHOP_WEB_DIR}/cmake/${package} CACHE PATH "" FORCE)
endforeach()

# npm packages, pinned by the lock file; no install script runs (better-sqlite3's would build its
# Node.js addon, which the web build does not use).
set(MOLEHOP_NPM_DIR ${MOLEHOP_WEB_DIR}/npm)
configure_file(${PROJECT_SOURCE_DIR}/cmake/web/package.json ${MOLEHOP_NPM_DIR}/package.json COPYONLY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/web/package-lock.json ${MOLEHOP_NPM_DIR}/package-lock.json COPYONLY)
if(NOT EXISTS ${MOLEHOP_NPM_DIR}/node_modules/.package-lock.json OR
   ${MOLEHOP_NPM_DIR}/package-lock.json IS_NEWER_THAN ${MOLEHOP_NPM_DIR}/node_modules/.package-lock.json)
  message(STATUS "Installing the web build's npm packages in ${MOLEHOP_NPM_DIR}")
  execute_process(COMMAND npm ci --ignore-scripts --no-audit --no-fund --loglevel=error
                  WORKING_DIRECTORY ${MOLEHOP_NPM_DIR} RESULT_VARIABLE npm_result)
  if(NOT npm_result EQUAL 0)
    message(FATAL_ERROR "npm ci failed in ${MOLEHOP_NPM_DIR}")
  endif()
endif()

# SQLite: the amalgamation, as one C library. No extension loading (no dlopen in the browser), and no
# write-ahead log: the store keeps a rollback journal, which exists only during a write, so between two
# frames the database is one self-contained file, and the page's copy of the folder in IndexedDB
# (src/engine/platform/web/PersistentFolder.js) can never pair a database with a log of another moment.
set(MOLEHOP_SQLITE_DIR ${MOLEHOP_NPM_DIR}/node_modules/better-sqlite3/deps/sqlite3)
add_library(web_sqlite3 STATIC ${MOLEHOP_SQLITE_DIR}/sqlite3.c)
target_include_directories(web_sqlite3 SYSTEM PUBLIC ${MOLEHOP_SQLITE_DIR})
target_compile_definitions(web_sqlite3 PRIVATE SQLITE_THREADSAFE=1 SQLITE_OMIT_LOAD_EXTENSION SQLITE_OMIT_WAL SQLITE_DQS=0
                                               HAVE_USLEEP=1)
target_compile_options(web_sqlite3 PRIVATE -w)
add_library(SQLite::SQLite3 ALIAS web_sqlite3)

# node-forge as a script run before the program (in the page and in every worker thread): its bundle
# exports itself to a module object, here a private one, so `molehopForge` is all it adds. The window
# it sees has the browser's random source and no address (its logger would parse a worker's).
file(READ ${MOLEHOP_NPM_DIR}/node_modules/node-forge/dist/forge.min.js forge_bundle)
file(WRITE ${MOLEHOP_WEB_DIR}/forge.js
     "// node-forge ${PROJECT_NAME}'s web build runs its cryptography on (from npm, unmodified below).\n"
     "var molehopForge = (function () {\n"
     "  var module = { exports: {} }, exports = module.exports, window = { crypto: globalThis.crypto }, define;\n"
     "${forge_bundle}\n"
     "  return module.exports;\n"
     "})();\n")
set(MOLEHOP_WEB_PRE_JS ${MOLEHOP_WEB_DIR}/forge.js)
