# Warnings for our own code only; third-party headers come in as system includes.
add_library(echo_warnings INTERFACE)
target_compile_options(echo_warnings INTERFACE -Wall -Wextra -Wshadow -Wconversion -Wold-style-cast -Wpedantic
  -Wnon-virtual-dtor -Woverloaded-virtual)
if(ECHO_WERROR)
  target_compile_options(echo_warnings INTERFACE -Werror)
endif()

if(ECHO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Fuzz builds (clang): every library gets libFuzzer's coverage hooks and the sanitizers; the
# fuzz targets in fuzz/ link libFuzzer itself.
# clang 14 cannot emit UBSan's function-type check in a coroutine instrumented for coverage ("Cannot
# represent a difference across sections"), so fuzz builds go without that one check.
if(ECHO_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
