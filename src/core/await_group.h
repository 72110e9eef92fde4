#pragma once

#include <QCoroTask>
#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

// Runs several asynchronous callables together and returns their results in order.
// There is no timeout: a task that never completes keeps the caller waiting.
class AwaitGroup
{
public:
    using TaskFn = std::function<QCoro::Task<QVariant>()>;
    static QCoro::Task<QVariantList> run(std::vector<TaskFn> tasks);
};
