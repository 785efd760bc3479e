# The two commands of the README: `make play` and `make test`. Also `make bench`.
JOBS ?= $(shell nproc)
CMAKE_GEN := -G Ninja
RELEASE := build/release
TESTBUILD := build/test
ASANBUILD := build/asan
ARGS ?=

WEBOBJS := build/web-objs
WEBBENCH := build/web-bench
# The address `make play-web` serves on: HOST=0.0.0.0 lets a phone on the same network open it.
HOST ?= 127.0.0.1
PORT ?= 8080
EMENV := NODE_PATH=/usr/share/nodejs

.PHONY: bootstrap build play test test-asan bench format clean web play-web test-web bench-web

bootstrap:
	@scripts/bootstrap

build: bootstrap
	@cmake -S . -B $(RELEASE) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DECHO_TESTS=OFF >/dev/null
	@cmake --build $(RELEASE) -j $(JOBS)

play: build
	$(RELEASE)/src/echo-army $(ARGS)

test: bootstrap
	@cmake -S . -B $(TESTBUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DECHO_TESTS=ON -DECHO_WERROR=ON >/dev/null
	@cmake --build $(TESTBUILD) -j $(JOBS)
	cd $(TESTBUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: bootstrap
	@cmake -S . -B $(ASANBUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DECHO_TESTS=ON -DECHO_SANITIZE=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang >/dev/null
	@cmake --build $(ASANBUILD) -j $(JOBS)
	cd $(ASANBUILD) && ctest --output-on-failure -j $(JOBS)

bench: bootstrap
	@cmake -S . -B $(RELEASE) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DECHO_TESTS=OFF -DECHO_BENCH=ON >/dev/null
	@cmake --build $(RELEASE) -j $(JOBS)
	@scripts/run-benchmarks $(RELEASE)/bench

# The browser build: build/web/ holds the whole page (scripts/bootstrap-web installs what it needs).
# Its unit tests share its build (the libraries are compiled once); `make web` builds only the page.
web: bootstrap
	@JOBS=$(JOBS) scripts/bootstrap-web
	@$(EMENV) emcmake cmake -S . -B $(WEBOBJS) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DECHO_TESTS=ON >/dev/null 2>&1
	@$(EMENV) cmake --build $(WEBOBJS) -j $(JOBS) --target web_page

play-web: web
	@scripts/serve-web $(HOST) $(PORT)

# The unit tests that need no window, built for WebAssembly and run under node; then the page in
# headless Chromium emulating a phone.
test-web: web
	@$(EMENV) cmake --build $(WEBOBJS) -j $(JOBS)
	@scripts/run-web-unit-tests $(WEBOBJS)
	@node tests/web/phone_test.js build/web

# The ECS walk and the whole-frame benchmarks as WebAssembly under node, to set beside `make bench`.
# SIMD=0 builds them without WebAssembly SIMD.
SIMD ?= 1
bench-web: bootstrap
	@ECHO_WEB_BENCH=1 JOBS=$(JOBS) scripts/bootstrap-web
	@$(EMENV) emcmake cmake -S . -B $(WEBBENCH) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DECHO_TESTS=OFF -DECHO_BENCH=ON \
	  -DECHO_WEB_SIMD=$(if $(filter 1,$(SIMD)),ON,OFF) -DCMAKE_CXX_FLAGS= -DCMAKE_C_FLAGS= >/dev/null
	@$(EMENV) cmake --build $(WEBBENCH) -j $(JOBS) --target ecs_bench stress_bench
	@scripts/run-web-benchmarks $(WEBBENCH)/bench

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
