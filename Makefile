# The two commands a new machine needs: `make demo` and `make test`.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWIREPOST_WERROR=ON
CONFIGURE = cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
# The make that CMake's build runs says nothing of the directories it enters.
MAKEFLAGS += --no-print-directory
# Each step of `make test` says what it does in one line and keeps its output in a log,
# shown when the step fails.
STEP = scripts/run-step
export JOBS

.PHONY: all programs deps deps-test deps-tools test test-fast test-names test-asan test-user demo install \
        clean bench fuzz format tidy

# Everything: the programs, and the tests when their packages are installed.
all: deps
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS)

# The suite's programs alone, without a test program.
programs: deps
	@$(STEP) "building the programs" $(BUILD)/build-programs.log \
	  sh -c '$(CONFIGURE) && cmake --build $(BUILD) -j $(JOBS) --target programs'

# The packages of each set (scripts/install-deps): building and running; the tests; the
# benchmark and fuzz tools.
deps:
	@scripts/install-deps build
deps-test:
	@scripts/install-deps build test
deps-tools:
	@scripts/install-deps build test tools

# Builds and runs every test, then again under AddressSanitizer and UBSan, then the
# end-to-end and reliability tests as an unprivileged user; the tests that skipped are listed
# at the end, each with its reason. The project's builds stop at any warning (WIREPOST_WERROR).
.NOTPARALLEL:
test: test-fast test-names test-asan test-user
	@scripts/list-skipped $(BUILD)/skipped.txt $(ASAN_BUILD)/skipped.txt $(BUILD)/skipped-as-user.txt

test-fast: deps-test
	@$(STEP) building $(BUILD)/build.log \
	  sh -c '$(CONFIGURE) && cmake --build $(BUILD) -j $(JOBS)'
	@scripts/run-ctest $(BUILD) testing 300

# LeakSanitizer is on there: a leak fails its test. tests/lsan.supp holds what a library keeps on
# purpose until its process ends. Its path is quoted inside the option, for the sanitizers split
# their options at blanks (a clone in "my mail" would stop every test).
test-asan: deps-test
	@$(STEP) "the same under ASan and UBSan" $(ASAN_BUILD)/build.log \
	  sh -c 'cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DWIREPOST_SANITIZE=ON \
	           -DWIREPOST_WERROR=ON >/dev/null && cmake --build $(ASAN_BUILD) -j $(JOBS)'
	@ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions='$(CURDIR)/tests/lsan.supp'" \
	  scripts/run-ctest $(ASAN_BUILD) "  testing" 600

test-user: deps-test
	@$(STEP) "" $(BUILD)/build.log \
	  sh -c '$(CONFIGURE) && cmake --build $(BUILD) -j $(JOBS)'
	@scripts/test-as-user $(BUILD)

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

# Checks the names in src/ against .clang-tidy, with the compile commands of $(BUILD) (its
# configuration writes them); fails at the first name out of style. Not part of `make test`.
# The names of src/ against .clang-tidy, with the build's compile commands: a name out of
# style fails it. `make test` runs it quietly after the fast tests.
TIDY = run-clang-tidy -p $(BUILD) -j $(JOBS) -quiet -extra-arg=-Wno-unknown-warning-option \
  "^$(CURDIR)/src/"
tidy: deps-test
	$(CONFIGURE)
	$(TIDY)

test-names: deps-test
	@$(STEP) "checking the names (clang-tidy)" $(BUILD)/tidy.log \
	  sh -c '$(CONFIGURE) && $(TIDY)'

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
