#pragma once

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

// Starts a coroutine from a test and keeps its result once it is done:
//   auto r = TaskProbe::start(http.get_json("/x"));
//   QVERIFY(TestLoop::wait_for([&] { return r->has_value(); }));
namespace TaskProbe {

template <typename T>
QCoro::Task<> keep(QCoro::Task<T> task, std::shared_ptr<std::optional<T>> out)
{
    *out = co_await std::move(task);
}

template <typename T>
std::shared_ptr<std::optional<T>> start(QCoro::Task<T> &&task)
{
    auto out = std::make_shared<std::optional<T>>();
    keep<T>(std::move(task), out);
    return out;
}

inline QCoro::Task<> keep_void(QCoro::Task<> task, std::shared_ptr<bool> done)
{
    co_await std::move(task);
    *done = true;
}

inline std::shared_ptr<bool> start(QCoro::Task<> &&task)
{
    auto done = std::make_shared<bool>(false);
    keep_void(std::move(task), done);
    return done;
}

} // namespace TaskProbe
