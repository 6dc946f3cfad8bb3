/*
 * A one-shot timer on a timerfd, armed for an absolute moment on CLOCK_MONOTONIC so its deadline
 * matches steadyNs(). A QSocketNotifier watches the descriptor; when it turns readable, fired()
 * reads the expiration count and emits timeout() once, and only while the timer is active. stop()
 * disarms and drains the descriptor, and remainingNs() reckons from the stored due time.
 */
#include "services/WakeTimer.h"

#include <QSocketNotifier>

#include <sys/timerfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>

namespace {

std::int64_t steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

timespec toTimespec(std::int64_t ns)
{
    // For a non-negative count, 1'500'000'000 ns gives {1, 500000000}.
    return timespec{time_t(ns / 1'000'000'000), long(ns % 1'000'000'000)};
}

} // namespace

WakeTimer::WakeTimer(QObject* parent)
    : QObject(parent)
    , fd_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC))
{
    if (fd_ < 0)
        qFatal("WakeTimer: timerfd_create failed");
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { fired(); });
}

WakeTimer::~WakeTimer()
{
    // The notifier goes before the descriptor it watches is closed.
    delete notifier_;
    close(fd_);
}

void WakeTimer::start(std::int64_t inNs)
{
    // The steady clock is CLOCK_MONOTONIC: the timer is set for the same
    // moment the callers reckon with. A zero time would disarm it.
    dueNs_ = steadyNs() + (inNs > 0 ? inNs : 0);
    itimerspec when{};
    when.it_value = toTimespec(dueNs_ > 0 ? dueNs_ : 1);
    timerfd_settime(fd_, TFD_TIMER_ABSTIME, &when, nullptr);
    active_ = true;
}

void WakeTimer::stop()
{
    if (!active_)
        return;
    const itimerspec off{};
    timerfd_settime(fd_, 0, &off, nullptr);
    std::uint64_t expirations = 0;
    // Drains an expiration that came before disarming, so a pending wakeup's read in fired() gets
    // nothing from the nonblocking descriptor.
    [[maybe_unused]] const auto drained = read(fd_, &expirations, sizeof expirations);
    active_ = false;
}

std::int64_t WakeTimer::remainingNs() const
{
    if (!active_)
        return 0;
    const std::int64_t left = dueNs_ - steadyNs();
    return left > 0 ? left : 0;
}

void WakeTimer::fired()
{
    std::uint64_t expirations = 0;
    // A short read or a stopped timer emits nothing.
    if (read(fd_, &expirations, sizeof expirations) != sizeof expirations || !active_)
        return;
    active_ = false;
    emit timeout();
}
