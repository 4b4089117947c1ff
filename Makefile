# make run     install what is missing, build, start the game
# make test    install what is missing, build, run every test headless
# make assets  regenerate every picture and sound under resources/
# make sanitize  build and test with AddressSanitizer and UBSan (build-asan/)
# make format  lay out every C++ file of the tree (engine, game, tests, tools)
#              in the project's style (.clang-format); make format-check only
#              lists the files that are not
BUILD ?= build
JOBS  ?= $(shell nproc)

.PHONY: all deps build run test assets sanitize format format-check clean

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

assets:
	@bash tools/setup-deps.sh assets
	@bash tools/assets/make-assets.sh

sanitize: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVEXLOR_SANITIZE=ON
	cmake --build build-asan -j $(JOBS)
	@bash tools/run-tests.sh build-asan

# Every C++ file of the tree, new ones too, but none of the ignored build folders.
CXX_SOURCES = git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' '*.hpp' '*.cc'

format:
	@$(CXX_SOURCES) | xargs -0 -r clang-format -i --style=file

format-check:
	@$(CXX_SOURCES) | xargs -0 -r clang-format --dry-run --Werror --style=file

clean:
	rm -rf $(BUILD) build-asan
