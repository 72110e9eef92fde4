/*
 * Starts the tasks in turn, keeps each result in its task's slot and resumes the caller when the
 * last one ends.
 */
#include "core/await_group.h"

#include <QCoroSignal>

namespace {

class Finisher : public QObject
{
    Q_OBJECT
signals:
    void finished();
};

struct GroupState
{
    QVariantList results;
    int running = 0;
    Finisher finisher;
};

QCoro::Task<void> run_one(AwaitGroup::TaskFn fn, std::shared_ptr<GroupState> st, int slot)
{
    QVariant value = co_await fn();
    st->results[slot] = value;
    if (--st->running == 0)
        emit st->finisher.finished();
}

} // namespace

QCoro::Task<QVariantList> AwaitGroup::run(std::vector<TaskFn> tasks)
{
    if (tasks.empty())
        co_return QVariantList{};
    auto st = std::make_shared<GroupState>();
    st->running = int(tasks.size());
    // The slots exist before the first start, since a task may finish, and write its result,
    // within the call.
    for (size_t i = 0; i < tasks.size(); ++i)
        st->results.append(QVariant());
    for (size_t i = 0; i < tasks.size(); ++i)
        run_one(tasks[i], st, int(i)); // started eagerly; each finishes on its own
    // If no task had to wait, finished() has already been emitted, and awaiting it now would never
    // end.
    if (st->running > 0)
        co_await qCoro(&st->finisher, &Finisher::finished);
    co_return st->results;
}

#include "await_group.moc"
