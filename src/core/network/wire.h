#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <initializer_list>
#include <utility>

// The socket envelope: {"Type", "PlayerId", "Timestamp" (ms as a string), "Data"},
// and the typed getters every part of the client reads message fields with.
class Wire
{
public:
    struct Envelope
    {
        bool ok = false;
        int type = 0;
        QString player_id;
        qint64 timestamp = 0;
        QJsonObject data;
    };

    static qint64 now_ms();
    static QString encode(int type, const QString &player_id, const QJsonObject &data);
    static QByteArray encode_utf8(int type, const QString &player_id, const QJsonObject &data);
    // The same envelope around a data object already written as JSON text (where the
    // order of its members matters).
    static QByteArray encode_with_data_text(int type, const QString &player_id, const QByteArray &data_json);
    // A JSON object with its members in the given order.
    static QByteArray object_text(std::initializer_list<std::pair<QString, QJsonValue>> members);
    // A frame that is not an object, or whose Type does not fit in 32 bits, is not ok.
    static Envelope decode(const QString &text);
    static Envelope decode(const QByteArray &utf8);

    // The integer rule through JsonRead: a missing or null value is the fallback, any
    // other value that is not a number or decimal text is 0, and a number beyond the
    // field's width is held at its ends. as_whole is the same held at int's ends.
    static qint64 as_int(const QJsonObject &data, const QString &key, qint64 fallback = 0);
    static int as_whole(const QJsonObject &data, const QString &key, int fallback = 0);
    static QString as_str(const QJsonObject &data, const QString &key, const QString &fallback = {});
    static bool as_bool(const QJsonObject &data, const QString &key, bool fallback = false);
    static qint64 _to_int(const QJsonValue &value);

    // Whole reals become integers at any depth; a new value is built.
    static QJsonValue normalise(const QJsonValue &value);
    static QJsonObject normalise(const QJsonObject &object);
};
