#pragma once

#include <QObject>

// A one-shot timer on the app's clock, so tests step it rather than wait: the match's
// auto-pilot step. It fires `triggered` once per start.
class MatchTimer : public QObject
{
    Q_OBJECT
    // The wait of a plain start(), in milliseconds.
    Q_PROPERTY(int interval READ interval WRITE set_interval NOTIFY changed)
    Q_PROPERTY(bool running READ running WRITE set_running NOTIFY changed)

public:
    explicit MatchTimer(QObject *parent = nullptr) : QObject(parent) {}
    ~MatchTimer() override;

    int interval() const { return _interval_ms; }
    void set_interval(int ms);
    bool running() const { return _call != 0; }
    void set_running(bool on);

    // Starts (or restarts) a wait of `interval` ms, or of `seconds`.
    Q_INVOKABLE void start();
    void start_for(double seconds);
    Q_INVOKABLE void stop();

signals:
    void triggered();
    void changed();

private:
    int _interval_ms = 1000;
    quint64 _call = 0;
};
