#!/usr/bin/env bash
# Memory, leak and replay figures of the real program (measurements, not
# tests: it prints figures and judges nothing but the replay).
#   tools/measure.sh [soak|window-soak|about|replay ...]   (default: all)
#
# soak         10^6 pointer events in process (offscreen), strokes through
#              every pen, colour and magic mode; RSS and heap after warm-up
#              and at the end. Then 2*10^4 events the same way in a real X
#              window on a private X server.
# window-soak  the real program under Xvfb, dragged by xdotool (12,000
#              motions while held, several pens); its RSS over time.
# about        1,000 About box cycles (by OK and by the close box) in a real
#              X window: live QObjects, top-level widgets, heap and RSS after
#              warm-up and at the end (g++ Release build), then the same run
#              in the sanitizer build, where LeakSanitizer must find nothing.
# replay       two event scripts, the mouse's and ten fingers' on a touch
#              screen, replayed in two fresh processes: the pictures' hashes.
#
# Builds mofu_measure with -DMOFUPARE_TOOLS=ON in build/ and build-asan/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/sanitizers.sh

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${SANITIZER_TEST_PACKAGES[@]}"
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
sections=("$@")
((${#sections[@]})) || sections=(soak window-soak about replay)

build_measure() {  # folder [configure options...]
  local folder=$1
  shift
  cmake -S . -B "$folder" -DMOFUPARE_TOOLS=ON "$@" >/dev/null
  cmake --build "$folder" -j "$(build_jobs)" --target mofu_measure mofupare >/dev/null
}

on_x() { xvfb-run -a -s '-screen 0 1024x768x24' "$@"; }

soak() {
  echo "== pointer soak, offscreen, 10^6 events"
  QT_QPA_PLATFORM=offscreen build/tools/mofu_measure pointer-soak 1000000
  echo "== pointer soak, X window on Xvfb, 2*10^4 events"
  QT_QPA_PLATFORM=xcb on_x build/tools/mofu_measure pointer-soak 20000
}

window_soak() {
  echo "== real program on Xvfb, dragged by xdotool"
  MOFU_SOAK_SHOT=build/window-soak.png on_x tools/window_soak.sh build/app/mofupare
}

about() {
  echo "== About box cycles, X window on Xvfb (Release)"
  QT_QPA_PLATFORM=xcb on_x build/tools/mofu_measure about-cycles 1000
  echo "== About box cycles, X window on Xvfb (AddressSanitizer, LeakSanitizer)"
  (
    sanitizer_environment
    QT_QPA_PLATFORM=xcb on_x build-asan/tools/mofu_measure about-cycles 1000 2>build-asan/about-lsan.txt
    status=$?
    grep -E 'LeakSanitizer|SUMMARY' build-asan/about-lsan.txt || echo "LeakSanitizer: no report (0 bytes leaked)"
    exit "$status"
  )
}

replay() {
  echo "== replay: two scripts (the mouse, ten fingers), two fresh processes"
  local first second
  first=$(QT_QPA_PLATFORM=offscreen build/tools/mofu_measure replay)
  second=$(QT_QPA_PLATFORM=offscreen build/tools/mofu_measure replay)
  echo "first:  ${first//$'\n'/, }"
  echo "second: ${second//$'\n'/, }"
  if [[ $first == "$second" ]]; then echo "replay: identical"; else echo "replay: DIFFERENT"; exit 1; fi
}

build_measure build -DCMAKE_BUILD_TYPE=Release
if [[ " ${sections[*]} " == *" about "* ]]; then
  build_measure build-asan -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ -DMOFUPARE_SANITIZE=ON
fi
for section in "${sections[@]}"; do
  "${section//-/_}"
done
