# The engine's own tests that concern the web back-ends, compiled for Node.js (the web preset) and run
# by CTest there: GoogleTest from Debian's sources, the tests' files as the native build has them.
# Native-only: the tests that need a local HTTP server or a child process, and the sound decoder's (its
# fixtures are written with libsndfile; the block decode's test and the decoder's fuzz corpus below run).
set(gtest_root /usr/src/googletest)
add_library(web_gtest STATIC ${gtest_root}/googletest/src/gtest-all.cc ${gtest_root}/googlemock/src/gmock-all.cc
                             ${gtest_root}/googlemock/src/gmock_main.cc)
target_include_directories(web_gtest SYSTEM PUBLIC ${gtest_root}/googletest/include ${gtest_root}/googlemock/include
                           PRIVATE ${gtest_root}/googletest ${gtest_root}/googlemock)

set(tests ${PROJECT_SOURCE_DIR}/tests)
add_executable(engine_node_tests
  ${tests}/support/EngineTest.cpp ${tests}/support/FullDiskVfs.cpp
  ${tests}/engine/platform/CryptoTest.cpp ${tests}/engine/platform/AudioBlocksTest.cpp
  ${tests}/engine/platform/ImageConversionTest.cpp ${tests}/engine/platform/PlayerPrefsTest.cpp
  ${tests}/engine/platform/JsonUtilityTest.cpp ${tests}/engine/platform/FileTest.cpp
  ${tests}/engine/core/RoutineTest.cpp ${tests}/engine/core/LifecycleTest.cpp ${tests}/engine/core/TimeTest.cpp
  ${tests}/engine/core/TransformTest.cpp)
target_include_directories(engine_node_tests PRIVATE ${tests})
# Emscripten's clang 14 crashes optimising the routine tests' coroutines at -O2 and above.
set_source_files_properties(${tests}/engine/core/RoutineTest.cpp PROPERTIES COMPILE_OPTIONS -O1)
target_compile_options(engine_node_tests PRIVATE ${MOLEHOP_WARNINGS})
target_link_libraries(engine_node_tests PRIVATE engine web_gtest)
target_link_options(engine_node_tests PRIVATE -sENVIRONMENT=node,worker -sNODERAWFS=1 -sEXIT_RUNTIME=1
  -sPTHREAD_POOL_SIZE=4 -sALLOW_MEMORY_GROWTH=1 -Wno-pthreads-mem-growth
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/src/sim/NodeEnvironment.js")
# Left out here: the cases that start child processes (a page has none), the one that checks the
# write-ahead log holds a write until a pause (the web build's store has none: cmake/Web.cmake), and the
# named pipe's (a page has none, and Node's file system reports it as a file).
set(native_only PlayerPrefsTest.ASetSurvivesTheProcessBeingKilledRightAfterIt
                PlayerPrefsTest.TwoProcessesOpeningANewStoreAtOnceLoseAndRefuseNoWrite
                PlayerPrefsTest.APauseAQuitAndASceneLoadSyncTheStoreToTheDisk
                FileTest.OnlyARegularFileWithinTheLimitIsRead)
list(JOIN native_only ":" native_only)
add_test(NAME EngineOnNode COMMAND node --no-experimental-fetch $<TARGET_FILE:engine_node_tests>
                                   --gtest_filter=-${native_only})
set_tests_properties(EngineOnNode PROPERTIES ENVIRONMENT "MOLEHOP_SOURCE_DIR=${PROJECT_SOURCE_DIR}")

# The corpora of the sound and image decoders' fuzz targets through the web back-ends (stb_vorbis, our
# WAV reader, stb_image): every file, with the targets' invariants.
foreach(corpus audio_decoder:AudioDecoderFuzz image_decoder:ImageDecoderFuzz)
  string(REPLACE ":" ";" parts ${corpus})
  list(GET parts 0 name)
  list(GET parts 1 source)
  add_executable(node_fuzz_replay_${name} ${PROJECT_SOURCE_DIR}/fuzz/ReplayMain.cpp ${PROJECT_SOURCE_DIR}/fuzz/${source}.cpp)
  target_compile_options(node_fuzz_replay_${name} PRIVATE ${MOLEHOP_WARNINGS})
  target_link_libraries(node_fuzz_replay_${name} PRIVATE engine)
  target_link_options(node_fuzz_replay_${name} PRIVATE -sENVIRONMENT=node,worker -sNODERAWFS=1 -sEXIT_RUNTIME=1
    -sPTHREAD_POOL_SIZE=1 -sALLOW_MEMORY_GROWTH=1 -Wno-pthreads-mem-growth)
  add_test(NAME FuzzCorpusOnNode.${name} COMMAND node --no-experimental-fetch $<TARGET_FILE:node_fuzz_replay_${name}>
                                                 ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
endforeach()

# The back-ends in a real browser: a page (scripts/web-platform-check) loaded twice in Debian's
# headless Chromium, driven by playwright-core (npm), checking the settings store across a reload, the
# cryptography on the page's thread and a worker, and fetch. Registered where Chromium is installed.
set(check_dir ${CMAKE_BINARY_DIR}/platform-check)
add_executable(web_platform_check ${PROJECT_SOURCE_DIR}/scripts/web-platform-check/PlatformCheck.cpp)
target_compile_options(web_platform_check PRIVATE ${MOLEHOP_WARNINGS})
target_link_libraries(web_platform_check PRIVATE engine)
target_link_options(web_platform_check PRIVATE -sPTHREAD_POOL_SIZE=2 -sALLOW_MEMORY_GROWTH=1 -Wno-pthreads-mem-growth
  -sEXPORTED_RUNTIME_METHODS=ccall)
set_target_properties(web_platform_check PROPERTIES OUTPUT_NAME PlatformCheck RUNTIME_OUTPUT_DIRECTORY ${check_dir})
configure_file(${PROJECT_SOURCE_DIR}/scripts/web-platform-check/PlatformCheck.html ${check_dir}/PlatformCheck.html
               COPYONLY)
if(EXISTS /usr/bin/chromium)
  add_test(NAME PlatformInChromium COMMAND node ${PROJECT_SOURCE_DIR}/scripts/web-platform-check/run.js ${check_dir})
  set_tests_properties(PlatformInChromium PROPERTIES ENVIRONMENT "NODE_PATH=${MOLEHOP_NPM_DIR}/node_modules")
else()
  message(STATUS "No /usr/bin/chromium: the web platform check in a browser is not registered")
endif()
