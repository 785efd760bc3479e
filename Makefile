# The two commands of the README: `make play` and `make test`. Also `make bench`.
JOBS ?= $(shell nproc)
CMAKE_GEN := -G Ninja
RELEASE := build/release
TESTBUILD := build/test
ASANBUILD := build/asan
ARGS ?=

.PHONY: bootstrap build play test test-asan bench format clean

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

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
