#pragma once

#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QString>

// The emotes a player can throw during a match, their icons, prices and switches, and
// the cooldown between two; the economy configuration can change each. Process-wide.
class EmoteCatalog
{
public:
    struct Emote
    {
        QString id;
        QString display_name;
        QString path;
        int coin_price = 0;
        int gem_price = 0;
        bool enabled = true;

        QJsonObject to_json() const;
    };
    static constexpr int DEFAULT_COOLDOWN_SECONDS = 5;

    static QList<Emote> EMOTES();
    static int cooldown_seconds();

    // Reads the overrides from the installed host's economy record.
    static void configure_from_economy();
    static void configure_from(const QJsonObject &economy);
    static QList<Emote> enabled_emotes();
    // The row, or an empty record (id "").
    static Emote info(const QString &id);
    // The icon; an id outside the table is tried at its derived path only when it is a
    // plain name (letters, digits, "_"), since ids arrive from other players.
    static QImage texture(const QString &id);
    static QString price_label(const QString &id);
    // "assets/game/emotes/emote_<id>.png".
    static QString path_of(const QString &id);
    static bool is_plain_name(const QString &id);

    static void reset_for_test();
};
