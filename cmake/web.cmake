# The browser build's libraries (read by dependencies.cmake when the toolchain is emscripten's).
#
# Header-only libraries come from the same Debian packages as the desktop's, seen through a folder of
# links so that the rest of /usr/include (the desktop's C library) stays out of the browser's
# include path. SDL2, Bullet and Recast/Detour come from ECHO_WEB_DEPS (scripts/bootstrap-web).
if(NOT ECHO_WEB_DEPS AND EXISTS ${PROJECT_SOURCE_DIR}/build/web-deps.path)
  file(STRINGS ${PROJECT_SOURCE_DIR}/build/web-deps.path ECHO_WEB_DEPS LIMIT_COUNT 1)
endif()
if(NOT ECHO_WEB_DEPS OR NOT EXISTS ${ECHO_WEB_DEPS}/.built)
  message(FATAL_ERROR "The browser's libraries are not built: run scripts/bootstrap-web (or pass -DECHO_WEB_DEPS=DIR)")
endif()

set(web_headers ${PROJECT_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${web_headers})
foreach(dir glm nlohmann stb tweeny)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/bootstrap")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${web_headers}/${dir} SYMBOLIC)
endforeach()

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${web_headers})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${web_headers})

add_library(SDL2::SDL2 INTERFACE IMPORTED)
target_include_directories(SDL2::SDL2 SYSTEM INTERFACE ${ECHO_WEB_DEPS}/include/SDL2)
target_link_libraries(SDL2::SDL2 INTERFACE ${ECHO_WEB_DEPS}/lib/libSDL2.a)

add_library(echo_web_bullet INTERFACE)
target_include_directories(echo_web_bullet SYSTEM INTERFACE ${ECHO_WEB_DEPS}/include/bullet)
target_link_libraries(echo_web_bullet INTERFACE ${ECHO_WEB_DEPS}/lib/libBulletDynamics.a
  ${ECHO_WEB_DEPS}/lib/libBulletCollision.a ${ECHO_WEB_DEPS}/lib/libLinearMath.a)
set(ECHO_BULLET_LIBS echo_web_bullet)
# WebGL2 comes with emscripten's own GL library.
set(ECHO_GL_LIBS "")

set(RECAST_INCLUDE_DIR ${ECHO_WEB_DEPS}/include/recastnavigation CACHE PATH "" FORCE)
set(RECAST_LIB ${ECHO_WEB_DEPS}/lib/libRecast.a CACHE FILEPATH "" FORCE)
set(DETOUR_LIB ${ECHO_WEB_DEPS}/lib/libDetour.a CACHE FILEPATH "" FORCE)
set(DETOUR_CROWD_LIB ${ECHO_WEB_DEPS}/lib/libDetourCrowd.a CACHE FILEPATH "" FORCE)
set(STB_INCLUDE_DIR ${web_headers}/stb CACHE PATH "" FORCE)
set(TWEENY_INCLUDE_DIR ${web_headers}/tweeny CACHE PATH "" FORCE)
add_library(Threads::Threads INTERFACE IMPORTED)

# C++ exceptions are part of the engine's error handling (scene loads, saves). WebAssembly's own
# exception handling, not emscripten's JavaScript emulation: with the emulation every call that may
# throw past a destructor or a catch leaves the module through a JavaScript wrapper, which costs the
# frame time on every such call and makes the .wasm a tenth bigger. Browsers that run WebGL2 have it
# (Chrome 95, Firefox 100, Safari 15.2), as has node since 17.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# WebAssembly SIMD (make bench-web has it unless SIMD=0). clang 14 tries vectors of 128 bits only and
# its cost model for WebAssembly turns down the half-width ones by a hair, so a pair of floats (a
# position's x and y, a vec2) stayed two scalar adds where the desktop's compiler does one; trying
# 64-bit vectors, with that hair forgiven, halves the ECS walk's plain-array floor and takes a third off
# the walk. The results are the same bits: lane-wise float arithmetic, nothing reassociated.
option(ECHO_WEB_SIMD "Build the browser build with WebAssembly SIMD" OFF)
if(ECHO_WEB_SIMD)
  add_compile_options(-msimd128 "SHELL:-mllvm -slp-min-reg-size=64" "SHELL:-mllvm -slp-threshold=-2")
  add_link_options(-msimd128)
endif()
# Every program (the game and the test binaries) links our own SDL2, WebGL2 and the runtime functions
# that SDL's audio and main loop call (emscripten's SDL port would add these).
add_link_options(-sUSE_SDL=0 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/runtime_functions.json)
# wasm32's 32-bit size_t makes every 64-bit narrowing and index sign a warning that the desktop's
# 64-bit build has no reason to show.
add_compile_options(-Wno-sign-conversion -Wno-shorten-64-to-32)

# Google Benchmark for `make bench-web`, built by scripts/bootstrap-web with ECHO_WEB_BENCH=1.
if(ECHO_BENCH)
  if(NOT ECHO_WEB_BENCH_DEPS AND EXISTS ${PROJECT_SOURCE_DIR}/build/web-bench-deps.path)
    file(STRINGS ${PROJECT_SOURCE_DIR}/build/web-bench-deps.path ECHO_WEB_BENCH_DEPS LIMIT_COUNT 1)
  endif()
  if(NOT ECHO_WEB_BENCH_DEPS OR NOT EXISTS ${ECHO_WEB_BENCH_DEPS}/.built)
    message(FATAL_ERROR "Google Benchmark is not built for the browser: run ECHO_WEB_BENCH=1 scripts/bootstrap-web")
  endif()
  add_library(benchmark::benchmark INTERFACE IMPORTED)
  target_include_directories(benchmark::benchmark SYSTEM INTERFACE ${ECHO_WEB_BENCH_DEPS}/include)
  target_link_libraries(benchmark::benchmark INTERFACE ${ECHO_WEB_BENCH_DEPS}/lib/libbenchmark.a)
endif()
