#pragma once

// How an application-wide service is held: the object that became the instance (the
// app's, made by its `start` in main(), or one a test makes for itself) is X::Instance()
// until it ends or another takes its place.
//
//   class Watcher : public QObject, public AppService<Watcher> { ... };
//   Watcher::Watcher() { become_instance(); }
template <typename T>
class AppService
{
public:
    static T *Instance() { return _instance; }

protected:
    AppService() = default;
    ~AppService() { leave_instance(); }
    AppService(const AppService &) = delete;
    AppService &operator=(const AppService &) = delete;

    void become_instance() { _instance = static_cast<T *>(this); }
    void leave_instance()
    {
        if (_instance == static_cast<T *>(this))
            _instance = nullptr;
    }

private:
    static inline T *_instance = nullptr;
};
