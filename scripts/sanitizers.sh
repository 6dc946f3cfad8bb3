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
  # Without a symbolizer a report is bare addresses. The one of clang's own
  # version reads what clang wrote (llvm-14 installs it).
  local symbolizer version
  version=$(clang++ -dumpversion)
  symbolizer=$(command -v "llvm-symbolizer-${version%%.*}") ||
    { echo "no llvm-symbolizer-${version%%.*} for clang $version" >&2; return 1; }
  export ASAN_SYMBOLIZER_PATH=$symbolizer UBSAN_SYMBOLIZER_PATH=$symbolizer LSAN_SYMBOLIZER_PATH=$symbolizer
}

# Makes a sanitizer report on purpose, in <folder>, and fails unless it
# names the function and the source line at fault, as every real report
# must. Call after sanitizer_environment.
check_reports_name_functions() {
  local folder=$1
  mkdir -p "$folder"
  cat >"$folder/overflow.cpp" <<'CODE'
[[gnu::noinline]] int readPastTheEnd(const int* values, int i) { return values[i]; }
int main(int argc, char**) { int* values = new int[2]; int r = readPastTheEnd(values, argc + 1); delete[] values; return r; }
CODE
  clang++ -fsanitize=address,undefined -fno-omit-frame-pointer -gline-tables-only -O1 \
    "$folder/overflow.cpp" -o "$folder/overflow"
  local report
  report=$(ASAN_OPTIONS=detect_leaks=0 "$folder/overflow" 2>&1) && { echo "no sanitizer report at all" >&2; return 1; }
  if ! grep -E 'in readPastTheEnd\(int const\*, int\) .*overflow\.cpp:1' <<<"$report" >/dev/null; then
    echo "sanitizer reports name no function or line; this one reads:" >&2
    echo "$report" >&2
    return 1
  fi
  echo "ok: sanitizer reports name functions and lines: $(grep -m1 -o 'in readPastTheEnd.*' <<<"$report")"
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
