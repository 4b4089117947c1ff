# make run     install what is missing, build, start the game
# make test    install what is missing, build, run every test headless
# make assets  regenerate every picture and sound under resources/
# make sanitize  build and test with AddressSanitizer and UBSan (build-asan/)
BUILD ?= build
JOBS  ?= $(shell nproc)

.PHONY: all deps build run test assets sanitize clean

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

clean:
	rm -rf $(BUILD) build-asan
