#pragma once

#include "shared/ui/async_safe.h"
#include "shared/ui/callable.h"

#include <QObject>
#include <QPointer>
#include <functional>

#include <QCoro/QCoroTask>

// A button's flow started through AsyncSafe: the flow is a coroutine of the screen, which
// checks after every wait that it is still there (a QPointer of its own); the callable
// dies with the screen, so a flow asked of a screen that is gone does not start.
namespace ScreenFlow {

inline void start(QObject *owner, std::function<QCoro::Task<>()> flow)
{
    AsyncSafe::run(Callable::of_async(
        [flow = std::move(flow)](QVariantList) -> QCoro::Task<QVariant> {
            co_await flow();
            co_return QVariant();
        },
        owner));
}

} // namespace ScreenFlow
