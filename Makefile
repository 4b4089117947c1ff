# make run     install what is missing, build, start the game
# make test    install what is missing, build, run every test headless
# make assets  regenerate every picture and sound under resources/
# make sanitize  build and test with AddressSanitizer and UBSan (build-asan/)
# make soak    FRAMES frames (default 100000) of the soak in the sanitizer
#              build: a seeded random keyboard and mouse over every screen
#              with checks after every frame; SEED=S replays a run
# make cycles  CYCLES rounds (default 50) of every state in the sanitizer
#              build: live textures, meshes, fonts and sounds the same at
#              every step of every round, resident memory growth at most
#              1 MB from round 5 on, and the leak checker at the end
# make format  lay out every C++ file of the tree (engine, game, tests, tools)
#              in the project's style (.clang-format); make format-check only
#              lists the files that are not
# make fuzz    build the file readers' fuzz targets with clang and libFuzzer
#              (build-fuzz/) and run each for FUZZ_SECONDS (default 60)
# make fuzz-merge  add what the last fuzz run found new to the committed corpus
# make install  build, then install into PREFIX (default /usr/local; DESTDIR
#              honoured): the game, its data, the desktop entry, the metadata,
#              the icons and the manual page; make uninstall removes them
# make package  the Debian package (build-package/vexlor_VERSION_amd64.deb),
#              checked by lintian; tools/setup-deps.sh package installs what
#              it needs
# make bench   build, then time the three missions (each beside an empty
#              room walked the same way) and the generated scale scenes on
#              Xvfb with the software renderer, on every processor and on two
#              (taskset -c 0,1); prints the tables and writes $(BUILD)/bench.json
BUILD ?= build
JOBS  ?= $(shell nproc)
FUZZ_SECONDS ?= 60
FRAMES ?= 100000
CYCLES ?= 50
SEED ?=
PREFIX ?= /usr/local
FUZZ_TARGETS ?= map_file enemy_files script_file progress_file

.PHONY: all deps build run test install uninstall package bench assets sanitize sanitize-build soak cycles format format-check fuzz fuzz-build fuzz-merge clean

all: build

deps:
	@bash tools/setup-deps.sh build

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/bin && ./vexlor

test: build
	@bash tools/run-tests.sh $(BUILD)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# What the last install put in place: the files of its manifest (under the
# same DESTDIR), then the game's own folders once empty.
uninstall:
	@test -f $(BUILD)/install_manifest.txt || { echo "nothing installed from $(BUILD)"; exit 1; }
	@while IFS= read -r file || [ -n "$$file" ]; do rm -fv -- "$(DESTDIR)$$file"; done < $(BUILD)/install_manifest.txt
	@for file in $$(cat $(BUILD)/install_manifest.txt); do dirname "$$file"; done | sort -ru | \
	  grep '/vexlor\(/\|$$\)' | while IFS= read -r dir; do rmdir -- "$(DESTDIR)$$dir" 2>/dev/null || true; done
	rm -f $(BUILD)/install_manifest.txt

package:
	@bash tools/setup-deps.sh package
	@JOBS=$(JOBS) bash tools/make-package.sh build-package

bench: build
	@bash tools/bench/run-bench.sh $(BUILD)

assets:
	@bash tools/setup-deps.sh assets
	@bash tools/assets/make-assets.sh

sanitize-build: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVEXLOR_SANITIZE=ON
	cmake --build build-asan -j $(JOBS)

sanitize: sanitize-build
	@bash tools/run-tests.sh build-asan

soak: sanitize-build
	@bash tools/run-soak.sh build-asan --frames $(FRAMES) --every-screen $(if $(SEED),--seed $(SEED))

cycles: sanitize-build
	@bash tools/run-soak.sh build-asan --cycles $(CYCLES)

# Every C++ file of the tree, new ones too, but none of the ignored build folders.
CXX_SOURCES = git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' '*.hpp' '*.cc'

format:
	@$(CXX_SOURCES) | xargs -0 -r clang-format -i --style=file

format-check:
	@$(CXX_SOURCES) | xargs -0 -r clang-format --dry-run --Werror --style=file

fuzz-build:
	@bash tools/setup-deps.sh fuzz
	cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
	  -DCMAKE_CXX_COMPILER=clang++-14 -DVEXLOR_FUZZ=ON -DVEXLOR_BUILD_TESTS=OFF -DVEXLOR_BUILD_TOOLS=OFF
	cmake --build build-fuzz -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))

fuzz: fuzz-build
	@bash tools/run-fuzzers.sh build-fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

fuzz-merge: fuzz-build
	@bash tools/run-fuzzers.sh --merge build-fuzz $(FUZZ_TARGETS)

clean:
	rm -rf $(BUILD) build-asan build-fuzz build-package
