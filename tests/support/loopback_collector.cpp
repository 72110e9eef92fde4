/*
 * Answers requests from a queue of scripted statuses, or parks them by index until release() picks
 * them up, oldest first.
 */
#include "support/loopback_collector.h"

int LoopbackCollector::status_for(const Request &, int scripted)
{
    return scripted;
}

LoopbackHttpServer::Answer LoopbackCollector::unrouted(const Request &request)
{
    int scripted = default_status;
    if (!script.empty()) {
        scripted = script.front();
        script.pop_front();
    }
    const int status = status_for(request, scripted);
    if (hold) {
        // The status is settled on arrival, so held requests use up the script in order even when
        // released much later.
        _held_status.push_back({request.index, status});
        return Answer::hold();
    }
    if (status >= 300 && status <= 399 && !redirect_to.isEmpty())
        return Answer::redirect(status, redirect_to).closing();
    return Answer::no_body(status).closing();
}

void LoopbackCollector::release(int status)
{
    while (!_held_status.empty()) {
        const auto [index, held] = _held_status.front();
        _held_status.pop_front();
        // A false result moves on to the next held request, so one call answers at most one.
        if (LoopbackHttpServer::release(index, Answer::no_body(status < 0 ? held : status).closing()))
            return;
    }
}

void LoopbackCollector::release_all(int status)
{
    while (!_held_status.empty())
        release(status);
}
