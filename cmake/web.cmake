# The browser build (emscripten): the engine module that the page's worker loads, and the bench for node.
# Both run on one thread; the page's worker drives the same command loop as the console engine.

# Linked with the prebuilt system libraries only (the emscripten cache here is read-only).
set(QUINTET_WEB_MEMORY 67108864)  # the table's 32 MB and the rest, without growing
# One word for the linker: the names joined by commas.
string(JOIN "," QUINTET_WEB_EXPORTS
    _quintet_prepare _quintet_decide _quintet_judge _quintet_write_record _quintet_read_record _quintet_constants
    _quintet_game_words _quintet_threat_marks _quintet_hint _quintet_review_start _quintet_review_step
    _quintet_review_result _malloc _free)
add_executable(quintet-engine src/web/web_main.cpp)
target_link_libraries(quintet-engine PRIVATE quintet_web)
target_link_options(quintet-engine PRIVATE
  -sMODULARIZE=1 -sEXPORT_NAME=createQuintetEngine
  -sENVIRONMENT=web,worker,node
  -sINITIAL_MEMORY=${QUINTET_WEB_MEMORY}
  -sEXPORTED_FUNCTIONS=${QUINTET_WEB_EXPORTS}
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8
  -sFILESYSTEM=0)

# The bench as one file for node (node cannot fetch a separate .wasm through the generated loader):
# `node build-web/quintet-bench.js --single`.
add_executable(quintet-bench src/bench/bench_main.cpp)
target_link_libraries(quintet-bench PRIVATE quintet_bench)
target_link_options(quintet-bench PRIVATE
  -sSINGLE_FILE=1 -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
  -sINITIAL_MEMORY=134217728)
