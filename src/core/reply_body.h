#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>

#include <memory>
#include <utility>

// The body of a reply read as it arrives, at most max_bytes: a longer answer (announced
// or sent) aborts the reply, so an endless one is never held whole. Qt keeps no more
// than a small read buffer meanwhile. Call take() once the reply has finished.
class ReplyBody
{
public:
    static constexpr qint64 READ_BUFFER = 64 * 1024;

    static std::shared_ptr<ReplyBody> collect(QNetworkReply *reply, qint64 max_bytes)
    {
        auto body = std::shared_ptr<ReplyBody>(new ReplyBody(max_bytes));
        reply->setReadBufferSize(READ_BUFFER);
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, body] { body->pull(reply); });
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, body] {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > body->_max)
                body->refuse(reply);
        });
        return body;
    }

    // The answer was longer than allowed (the reply was aborted for it).
    bool over_limit() const { return _over; }
    // What arrived, with whatever the reply still holds.
    QByteArray take(QNetworkReply *reply)
    {
        pull(reply);
        return std::exchange(_data, QByteArray());
    }

private:
    explicit ReplyBody(qint64 max_bytes) : _max(max_bytes) {}

    void pull(QNetworkReply *reply)
    {
        if (_over)
            return;
        _data += reply->readAll();
        if (_data.size() > _max)
            refuse(reply);
    }
    void refuse(QNetworkReply *reply)
    {
        _over = true;
        _data.clear();
        reply->abort();
    }

    qint64 _max;
    QByteArray _data;
    bool _over = false;
};
