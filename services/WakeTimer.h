#pragma once

#include <QObject>

#include <cstdint>

class QSocketNotifier;

// A single-shot timer to the microsecond, where QTimer counts whole
// milliseconds: a frame meant for a compositor's deadline must go out a
// quarter of a millisecond before it, not anywhere in the millisecond
// before. A timerfd of the steady clock, watched by the event loop.
class WakeTimer : public QObject {
    Q_OBJECT

public:
    explicit WakeTimer(QObject* parent = nullptr);
    ~WakeTimer() override;
    WakeTimer(const WakeTimer&) = delete;
    WakeTimer& operator=(const WakeTimer&) = delete;

    // Fires once, inNs nanoseconds from now (at once for 0 or less); a
    // second start moves it.
    void start(std::int64_t inNs);
    void stop();
    bool isActive() const { return active_; }
    // Nanoseconds until it fires (0 when it is due or off).
    std::int64_t remainingNs() const;

signals:
    void timeout();

private:
    void fired();

    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    bool active_ = false;
    std::int64_t dueNs_ = 0;
};
