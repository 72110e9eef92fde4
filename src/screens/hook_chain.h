#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

// One callback hook of a service (the matchmaking service's on_status_changed, ...) taken
// over by a screen while it is shown: the screen remembers the hook it found, installs its
// own and calls the one before it from there; leaving, it puts the old one back only when
// the service still holds the screen's own (a screen that replaced it since keeps its own).
//
//   HookChain<MatchmakingNetService, QString> status;
//   status.install(mm, &MatchmakingNetService::on_status_changed, [this](const QString &s) { ... });
//   status.call_previous(s);   // from the screen's hook
//   status.restore();          // when the screen leaves
template <class Service, class Arg>
class HookChain
{
public:
    using Fn = std::function<void(const Arg &)>;

    HookChain() = default;
    HookChain(const HookChain &) = delete;
    HookChain &operator=(const HookChain &) = delete;
    ~HookChain() { restore(); }

    void install(Service *service, Fn Service::*member, Fn own)
    {
        restore();
        if (!service)
            return;
        _service = service;
        _member = member;
        _previous = service->*member;
        static quint64 tokens = 0;
        _token = ++tokens;
        service->*member = Own{_token, std::move(own)};
    }

    void call_previous(const Arg &arg) const
    {
        if (_previous)
            _previous(arg);
    }

    // True while the service holds this chain's hook.
    bool holds() const
    {
        if (!_service || !_member)
            return false;
        const Own *held = (_service->*_member).template target<Own>();
        return held && held->token == _token;
    }

    void restore()
    {
        if (holds())
            _service->*_member = _previous;
        _service = nullptr;
        _member = nullptr;
        _previous = nullptr;
    }

private:
    struct Own
    {
        quint64 token;
        Fn fn;
        void operator()(const Arg &arg) const { fn(arg); }
    };

    QPointer<Service> _service;
    Fn Service::*_member = nullptr;
    Fn _previous;
    quint64 _token = 0;
};
