# Everything works from a fresh clone: each target installs what is missing,
# configures, builds and runs.
#   make run            build the program and its pack, run the main job
#   make test           build and run every test (T=regex or L=label: some)
#   make test SANITIZE=1  the same with AddressSanitizer and UBSan
#   make bench          build and run the benchmarks (those that open a window
#                       on a virtual X screen when there is no display)
#   make install PREFIX=DIR  install the program and its files below DIR
#   make check-release  the release build plays the reference duel match
#   make fuzz           build the libFuzzer targets and run each briefly,
#                       JOBS at a time
#   make goldens        draw the screenshot tests' expected images

JOBS      ?= $(shell nproc)
FUZZ_RUNS ?= 20000
# The targets that play a match with what they load run a tenth as many
# inputs: each input is a turn of play.
FUZZ_PLAYING   := fuzz_encounter_play fuzz_turn_merge
FUZZ_PLAY_RUNS ?= 2000

ifeq ($(SANITIZE),1)
BUILD      ?= build-asan
CMAKE_ARGS := -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" -DVORSK_SANITIZE=ON
else
BUILD      ?= build
CMAKE_ARGS := -DCMAKE_BUILD_TYPE=RelWithDebInfo
endif
FUZZ_BUILD ?= build-fuzz
# WERROR=1 (as .ci/run sets it) stops every build at a compiler warning.
CMAKE_ARGS += -DVORSK_WERROR=$(if $(WERROR),ON,OFF)

.PHONY: deps configure build test run install bench check-release fuzz goldens format clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_ARGS) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# T=regex runs the tests whose names match, L=label those of one label. On
# success only the summary is printed; a failed test shows its whole output.
CTEST_FILTER := $(if $(T),-R '$(T)') $(if $(L),-L '$(L)')
test: build
	@log=$(BUILD)/Testing/make-test.log; mkdir -p $(BUILD)/Testing; \
	if ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --no-tests=error $(CTEST_FILTER) > $$log 2>&1; then \
	  grep -E '^(100% tests passed|Total Test time)' $$log; \
	else \
	  grep -vE -e '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* +Passed +[0-9.]+ sec$$' -e '^ +Start +[0-9]+: ' $$log; \
	  exit 1; \
	fi

# The program, its pack and the tools that make the pack, nothing else; the
# build's own lines go to standard error, so that standard output holds only
# what the program prints. ARGS go on to the program (make run
# ARGS=GfxDevice=gl opens the window).
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target vorsk vorsk_main_pack >&2
	@cd $(BUILD) && ./app/vorsk $(ARGS)

# Installs the program, its pack, vorsk-online, the man page, the desktop
# entry, the icon and the AppStream metainfo below PREFIX.
PREFIX ?= /usr/local
install: configure
	@cmake --build $(BUILD) -j $(JOBS) --target vorsk vorsk_main_pack vorsk-online \
	  vorsk_gl_backend vorsk_sdl_audio_backend >&2
	@cmake --install $(BUILD) --prefix $(PREFIX)

bench: deps
	@cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORSK_TESTS=OFF \
	  -DVORSK_WERROR=$(if $(WERROR),ON,OFF) > /dev/null
	@cmake --build build-bench -j $(JOBS) --target benchmarks
	@set -e; for b in build-bench/bench/bench_*; do \
	  [ -x "$$b" ] || continue; echo "== $$b"; \
	  case $$b in */bench_gfx_gl|*/bench_frame) if [ -z "$$DISPLAY" ] && command -v xvfb-run > /dev/null; then \
	    xvfb-run -a -s "-screen 0 1280x1024x24" "$$b" --benchmark_min_time=0.2; continue; fi;; esac; \
	  "$$b" --benchmark_min_time=0.2; done

# The release build plays the duel match as the reference records it, as the
# test builds do (ctest's match.duel_plays_the_reference).
check-release: deps
	@cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORSK_TESTS=OFF \
	  -DVORSK_WERROR=$(if $(WERROR),ON,OFF) > /dev/null
	@cmake --build build-bench -j $(JOBS) --target vorsk vorsk_main_pack
	@cd build-bench && sh ../tests/scripts/match/main_job_check.sh reference \
	  ../tests/scripts/match/reference/duel.txt ./app/vorsk preset=duel
	@echo "check-release: the release build plays the reference duel"

fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DVORSK_FUZZ=ON -DVORSK_TESTS=OFF -DVORSK_BENCH=OFF > /dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	@bash scripts/run-fuzzers.sh $(FUZZ_BUILD) $(FUZZ_RUNS) $(FUZZ_PLAY_RUNS) $(JOBS) "$(FUZZ_PLAYING)"

# The expected images of the viewer's scenes: each scene drawn by
# vorsk-view on Mesa's software renderer under a virtual X server, as the
# screenshot tests draw it. Look at them before they are committed. A golden
# is named after its scene, optionally followed by "-" and one option word:
# "arena-deferred" is drawn by `vorsk-view arena --deferred`, "screens-eula"
# by `vorsk-view screens --screen eula`, "ui-1280x720" by `vorsk-view ui
# --size 1280x720`. The duel's stills ("duel-1" to
# "duel-3"), the zones' ("zones-1" to "zones-3") and the view cones'
# ("view_cone-1" to "view_cone-3") are drawn by the program itself, as the
# tests presentation.duel_frames, presentation.zones_frames and
# presentation.view_cone draw them.
GOLDEN_SCENES := 2d hud ui ui-1280x720 pages pages-text arena arena-deferred materials units units-deferred units-effects \
  units-slice screens-main-menu screens-confirm screens-eula screens-basic-text \
  screens-skirmish-settings screens-create-game screens-teams screens-results screens-stats \
  screens-text-entry screens-options screens-credits screens-replay-list \
  screens-manual screens-profile screens-active-games screens-lobby screens-message \
  screens-map screens-leaderboards
goldens: build
	@set -e; for golden in $(GOLDEN_SCENES); do \
	  scene=$${golden%%-*}; option=; \
	  case $$golden in screens-*) option="--screen $${golden#*-}";; *-[0-9]*x[0-9]*) option="--size $${golden#*-}";; \
	    *-*) option=--$${golden#*-};; esac; \
	  xvfb-run -a -s "-screen 0 1280x1024x24" $(BUILD)/tools/vorsk-view/vorsk-view $$scene \
	    $$option --png tests/fixtures/gfx/golden/$$golden.png; \
	  echo "goldens: tests/fixtures/gfx/golden/$$golden.png"; \
	done
	@tests/scripts/presentation/duel_frames.sh draw $(BUILD)/app/vorsk tests/fixtures/gfx/golden
	@tests/scripts/presentation/zones_frames.sh draw $(BUILD)/app/vorsk tests/fixtures/gfx/golden
	@tests/scripts/presentation/view_cone_frames.sh draw $(BUILD)/app/vorsk tests/fixtures/gfx/golden
	@tests/scripts/presentation/standard_fight_frames.sh draw $(BUILD)/app/vorsk tests/fixtures/gfx/golden

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf build build-asan build-bench $(FUZZ_BUILD)
