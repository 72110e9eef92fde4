#pragma once

#include "support/loopback_http_server.h"

#include <deque>

// The collectors' way of answering, on the one loopback server: every request takes
// the next scripted status (else default_status), or is held open until release()
// while `hold` is set. Answers close the connection.
class LoopbackCollector : public LoopbackHttpServer
{
    Q_OBJECT
public:
    using LoopbackHttpServer::LoopbackHttpServer;

    std::deque<int> script;
    int default_status = 200;
    bool hold = false;
    // The Location of a 3xx answer, when set.
    QString redirect_to;

    // Answers the oldest held request (or all of them) with the given status, or with
    // the one it would have had (-1).
    void release(int status = -1);
    void release_all(int status = -1);

protected:
    // The status for a request that is not held; the collectors add their checks.
    virtual int status_for(const Request &request, int scripted);
    Answer unrouted(const Request &request) override;

private:
    std::deque<std::pair<int, int>> _held_status; // request index, status
};
