# Thin wrapper over the CMake presets; every target installs missing packages first.
JOBS ?= $(shell nproc)

.PHONY: all deps build release run test test-asan bench package install clean fuzz fuzz-build fuzz-corpus

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)

release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

# Only the window program and the help files it shows, not the tests and
# benchmarks that `build` makes too.
run: deps
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS) --target orbilume
	./build/default/app/orbilume

test: build
	ctest --preset default -j $(JOBS)

test-asan: deps
	@cmake --preset debug-asan >/dev/null
	@cmake --build --preset debug-asan -j $(JOBS)
	ctest --preset debug-asan -j $(JOBS)

bench: release
	./build/release/bench/orbilume_bench

# The Debian package build/package/orbilume_<version>_<arch>.deb, from a
# release build of the programs alone.
package: deps
	@cmake --preset package >/dev/null
	@cmake --build --preset package -j $(JOBS)
	cpack --preset package

# The same files as the package, installed under PREFIX. The MIME and
# desktop-entry caches there are brought up to date, except in a staged
# install (DESTDIR set), where that is the final system's business.
PREFIX ?= /usr/local
install: deps
	@cmake --preset package >/dev/null
	@cmake --build --preset package -j $(JOBS)
	cmake --install build/package --prefix "$(PREFIX)"
	@if [ -z "$(DESTDIR)" ]; then \
	  update-mime-database "$(PREFIX)/share/mime" && \
	  update-desktop-database "$(PREFIX)/share/applications"; \
	fi

# Fuzzing with clang and libFuzzer, in its own build folder: `make fuzz FUZZ_SECONDS=60`
# runs every target for that many seconds over the committed corpus in fuzz/corpus
# (`make -j5 fuzz` runs them side by side). New inputs go to build/fuzz/corpus,
# crashes and property violations to build/fuzz/findings.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := scene_record number_writer number_reader start_file comment_file scene_csv scene_json decimal_text
FUZZ_DIR := build/fuzz
fuzz_dict_number_writer := -dict=fuzz/number_text.dict
fuzz_dict_number_reader := -dict=fuzz/number_text.dict
fuzz_dict_start_file := -dict=fuzz/line_ends.dict
fuzz_dict_comment_file := -dict=fuzz/line_ends.dict
fuzz_dict_scene_csv := -dict=fuzz/scene_text.dict
fuzz_dict_scene_json := -dict=fuzz/scene_text.dict
fuzz_dict_decimal_text := -dict=fuzz/decimal_text.dict
fuzz_len_number_writer := -max_len=10

fuzz-build: deps
	@cmake -S fuzz -B $(FUZZ_DIR) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS)

fuzz-corpus: fuzz-build
	@cmake --build $(FUZZ_DIR) --target orb_make_corpus
	$(FUZZ_DIR)/orb_make_corpus fuzz/corpus

fuzz: $(addprefix fuzz-run-,$(FUZZ_TARGETS))

fuzz-run-%: fuzz-build
	@mkdir -p $(FUZZ_DIR)/corpus/$* $(FUZZ_DIR)/findings/$*
	$(FUZZ_DIR)/orb_fuzz_$* -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 \
	  -artifact_prefix=$(FUZZ_DIR)/findings/$*/ $(fuzz_dict_$*) $(fuzz_len_$*) \
	  $(FUZZ_DIR)/corpus/$* fuzz/corpus/$*

clean:
	rm -rf build
