# The two commands a new machine needs: `make demo` and `make test`.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps test test-fast test-asan test-user demo install clean bench fuzz format

all: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@scripts/install-deps

# Builds and runs every test, then again under AddressSanitizer and UBSan, then the
# end-to-end and reliability tests as an unprivileged user.
test: test-fast test-asan test-user

test-fast: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DWIREPOST_SANITIZE=ON >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS) --timeout 600

test-user: all
	scripts/test-as-user $(BUILD)

demo: all
	@scripts/demo $(BUILD)/bin

PREFIX ?= /usr/local
install: all
	scripts/install $(BUILD)/bin $(PREFIX)

bench: all
	@scripts/bench $(BUILD)

# Runs every fuzz target for FUZZ_SECONDS each (clang, libFuzzer, ASan and UBSan; build-fuzz).
FUZZ_SECONDS ?= 60
fuzz: deps
	fuzz/run $(FUZZ_SECONDS)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
