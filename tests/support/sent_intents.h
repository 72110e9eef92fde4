#pragma once

// What a client sent as a game server received it: one intent checked key by key, and the
// message types sent since a frame (heartbeats left out). Header only.

#include "core/network/message_type.h"
#include "support/game_server_peer.h"

#include <QJsonObject>
#include <QStringList>
#include <QTest>

namespace SentIntents {

// An intent as the server received it: exactly these keys, and a time stamp.
inline void expect_intent(const QJsonObject &data, QJsonObject expected, const char *stamp)
{
    QVERIFY2(data.value(QLatin1String(stamp)).toDouble() > 0, stamp);
    QJsonObject rest = data;
    rest.remove(QLatin1String(stamp));
    QCOMPARE(rest, expected);
}

inline QStringList sent_types(const GameServerPeer &peer, int from)
{
    QStringList out;
    const auto &frames = peer.frames();
    for (size_t i = size_t(from); i < frames.size(); ++i)
        if (frames[i].env.type != MessageType::HEARTBEAT)
            out << QString::number(frames[i].env.type);
    return out;
}

} // namespace SentIntents
