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
