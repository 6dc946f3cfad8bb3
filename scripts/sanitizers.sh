# Sourced by the scripts that run the sanitizer and fuzzer builds.
#
# Any report ends the run with a failure: AddressSanitizer and
# UndefinedBehaviorSanitizer abort at the first error (the code is also
# built with -fno-sanitize-recover=all), and LeakSanitizer stays on and
# reads the one suppressions file, which names only memory that the
# system's and Qt's libraries keep until exit.

sanitizer_environment() {
  local here
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
  export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1"
  export LSAN_OPTIONS="suppressions=$here/leak-suppressions.txt:print_suppressions=0"
}

# The whole test suite once more, built by clang (so the tree is known to
# build with both compilers) with AddressSanitizer and
# UndefinedBehaviorSanitizer, in build-asan/.
configure_sanitizer_build() {
  if [[ ! -f build-asan/CMakeCache.txt ]]; then
    cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ -DMOFUPARE_SANITIZE=ON
  fi
}

# The libFuzzer targets of fuzz/, in build-fuzz/; no tests there.
configure_fuzz_build() {
  if [[ ! -f build-fuzz/CMakeCache.txt ]]; then
    cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ -DMOFUPARE_FUZZ=ON \
      -DMOFUPARE_TESTS=OFF
  fi
}

# fuzz_target NAME SECONDS: replays fuzz/corpus/NAME, then fuzzes for SECONDS
# (0: replay only). What it learns goes to build-fuzz/corpus/NAME; an input
# that breaks a rule is written to build-fuzz/findings/ and fails the run.
fuzz_target() {
  local name=$1 seconds=$2
  local program=build-fuzz/fuzz/fuzz_$name seeds=fuzz/corpus/$name learned=build-fuzz/corpus/$name
  mkdir -p "$learned" build-fuzz/findings
  local options=(-artifact_prefix=build-fuzz/findings/ -timeout=30 -print_final_stats=1)
  "$program" "${options[@]}" -runs=0 "$seeds"
  if ((seconds > 0)); then
    "$program" "${options[@]}" -max_total_time="$seconds" "$learned" "$seeds"
  fi
}
