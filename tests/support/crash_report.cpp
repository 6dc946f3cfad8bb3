// Loaded into the program by the end-to-end runs on the Wayland desktops
// (LD_PRELOAD): when the program dies of a fatal signal, its standard
// error gets the signal and the stack, then the signal ends the program as
// it would have. Those runs drive it through a compositor where a crash in
// the toolkit may come once in many runs; the stack is what the run's log
// then keeps of it. Names are those the libraries export, the program's
// own code shows as offsets (addr2line turns them into lines).
#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace {

void say(const char* text)
{
    ssize_t ignored = write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

void report(int signal)
{
    // Only calls that are safe in a signal handler: write, backtrace
    // (loaded at start, below) and backtrace_symbols_fd.
    char number[4] = {char('0' + signal / 10 % 10), char('0' + signal % 10), '\n', '\0'};
    say("\n*** the program died of signal ");
    say(number);
    void* frames[64];
    const int depth = backtrace(frames, 64);
    backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    say("*** end of stack\n");
    ::signal(signal, SIG_DFL);
    raise(signal);
}

__attribute__((constructor)) void install()
{
    // backtrace loads libgcc on its first call, which must not happen in
    // the handler.
    void* frame;
    backtrace(&frame, 1);
    struct sigaction action {};
    action.sa_handler = report;
    action.sa_flags = SA_RESETHAND;
    const int fatal[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
    for (int signal : fatal)
        sigaction(signal, &action, nullptr);
}

} // namespace
