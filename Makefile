# The two commands a new machine needs: `make demo` and `make test`.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
CONFIGURE = cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

.PHONY: all programs deps deps-test deps-tools test test-fast test-asan test-user demo install \
        clean bench fuzz format

# Everything: the programs, and the tests when their packages are installed.
all: deps
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS)

# The suite's programs alone, without a test program.
programs: deps
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS) --target programs

# The packages of each set (scripts/install-deps): building and running; the tests; the
# benchmark and fuzz tools.
deps:
	@scripts/install-deps build
deps-test:
	@scripts/install-deps build test
deps-tools:
	@scripts/install-deps build test tools

# Builds and runs every test, then again under AddressSanitizer and UBSan, then the
# end-to-end and reliability tests as an unprivileged user.
test: test-fast test-asan test-user

test-fast: deps-test
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

# LeakSanitizer is on there: a leak fails its test. tests/lsan.supp holds what a library keeps on
# purpose until its process ends.
test-asan: deps-test
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DWIREPOST_SANITIZE=ON >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  ctest --output-on-failure -j $(JOBS) --timeout 600

test-user: deps-test
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS)
	scripts/test-as-user $(BUILD)

demo: programs
	@scripts/demo $(BUILD)/bin

PREFIX ?= /usr/local
install: programs
	scripts/install $(BUILD)/bin $(PREFIX)

# The benchmarks build on the tests' support code, so they need the test packages too.
bench: deps-tools
	@scripts/bench $(BUILD)

# Runs every fuzz target for FUZZ_SECONDS each (clang, libFuzzer, ASan and UBSan; build-fuzz).
FUZZ_SECONDS ?= 60
fuzz: deps-tools
	fuzz/run $(FUZZ_SECONDS)

format: deps-tools
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)

# Quick loops: one folder of tests alone, e.g. `make test-unit` or `make test-screens` (the
# build is brought up to date first; the packages are those `make test` installed).
TEST_FOLDERS = unit mailstore mailnet screens outside e2e integration reliability layout
.PHONY: $(addprefix test-,$(TEST_FOLDERS))
$(addprefix test-,$(TEST_FOLDERS)): test-%:
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest -L '^$*$$' --output-on-failure -j $(JOBS) --timeout 300
