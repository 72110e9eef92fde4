/*
 * Lets a coroutine wait for a network reply. Two connections share one state object, and the first
 * signal to fire resumes the coroutine.
 */
#pragma once

#include <QNetworkReply>
#include <QObject>

#include <coroutine>
#include <memory>

// co_await ReplyDone{reply}: resumes when the reply finishes, or when it is destroyed
// with its manager; the result tells which (true: finished).
struct ReplyDone
{
    QNetworkReply *reply;
    bool gone = false;

    bool await_ready() const noexcept { return reply->isFinished(); }
    void await_suspend(std::coroutine_handle<> h)
    {
        struct Links
        {
            QMetaObject::Connection finished, destroyed;
            bool fired = false;
        };
        auto links = std::make_shared<Links>();
        // Points into the awaiter, which lives in the suspended coroutine, so it may be written
        // only before the resume.
        bool *gone_flag = &gone;
        auto resume = [links, h, gone_flag](bool destroyed) {
            if (links->fired)
                return;
            // Marked and disconnected before resuming, because the resumed code may delete the
            // reply and set off the other signal.
            links->fired = true;
            QObject::disconnect(links->finished);
            QObject::disconnect(links->destroyed);
            *gone_flag = destroyed;
            h.resume();
        };
        links->finished = QObject::connect(reply, &QNetworkReply::finished, [resume] { resume(false); });
        links->destroyed = QObject::connect(reply, &QObject::destroyed, [resume] { resume(true); });
    }
    bool await_resume() const noexcept { return !gone; }
};
