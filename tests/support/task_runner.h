#pragma once

#include "support/test_loop.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <utility>

// The one way a test awaits a QCoro::Task: start it and keep where its result lands, or
// run it to its end in stepped time (real loopback I/O pumped between frames, the manual
// clock moved frame by frame, so retry pauses and deadlines pass).
//
//   auto r = TaskRunner::start(http.get_json("/x"));      // then step or wait for r->has_value()
//   std::optional<QJsonObject> v = TaskRunner::run(auth.login(...));
//   QVERIFY(TaskRunner::done(league.load_from_backend(profile)));
namespace TaskRunner {

// One frame of the app's ticker, for flows that count frames (navigation, tweens).
inline constexpr double FRAME = 1.0 / 60.0;

namespace detail {
template <typename T>
QCoro::Task<> keep(QCoro::Task<T> task, std::shared_ptr<std::optional<T>> out)
{
    *out = co_await std::move(task);
}

inline QCoro::Task<> keep_void(QCoro::Task<> task, std::shared_ptr<bool> done)
{
    co_await std::move(task);
    *done = true;
}
} // namespace detail

template <typename T>
std::shared_ptr<std::optional<T>> start(QCoro::Task<T> &&task)
{
    auto out = std::make_shared<std::optional<T>>();
    detail::keep<T>(std::move(task), out);
    return out;
}

inline std::shared_ptr<bool> start(QCoro::Task<> &&task)
{
    auto done = std::make_shared<bool>(false);
    detail::keep_void(std::move(task), done);
    return done;
}

// The task's result; nullopt when it did not end within max_seconds of manual time.
template <typename T>
std::optional<T> run(QCoro::Task<T> task, double max_seconds = 120.0, double dt = 0.05)
{
    auto out = start(std::move(task));
    TestLoop::step_until([&] { return out->has_value(); }, max_seconds, dt);
    return *out;
}

// True when the task ended within max_seconds of manual time.
inline bool done(QCoro::Task<> task, double max_seconds = 120.0, double dt = 0.05)
{
    auto flag = start(std::move(task));
    return TestLoop::step_until([&] { return *flag; }, max_seconds, dt);
}

} // namespace TaskRunner
