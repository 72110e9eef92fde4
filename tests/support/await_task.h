#pragma once

#include "support/task_probe.h"
#include "support/test_loop.h"

#include <optional>
#include <utility>

// Runs a task to its end from a test, pumping real I/O and stepping the manual clock
// in frames of dt, so retry pauses and deadlines pass (at most max_seconds of manual time).
namespace AwaitTask {

template <typename T>
std::optional<T> result(QCoro::Task<T> task, double max_seconds = 120.0, double dt = 0.05)
{
    auto out = TaskProbe::start(std::move(task));
    TestLoop::step_until([&] { return out->has_value(); }, max_seconds, dt);
    return *out;
}

inline bool done(QCoro::Task<> task, double max_seconds = 120.0, double dt = 0.05)
{
    auto flag = TaskProbe::start(std::move(task));
    return TestLoop::step_until([&] { return *flag; }, max_seconds, dt);
}

} // namespace AwaitTask
