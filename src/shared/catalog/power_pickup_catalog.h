#pragma once

#include <QImage>
#include <QList>
#include <QString>

// The looks the player can choose for the power pickups on the boards, the choice and
// its icon. Process-wide.
class PowerPickupCatalog
{
public:
    struct Pickup
    {
        QString key;
        QString display_name;
        QString path;
    };
    static const QList<Pickup> PICKUPS;
    static inline const QString DEFAULT_KEY = QStringLiteral("question");
    static inline const QString FALLBACK_PATH = QStringLiteral("assets/ui/b/icons/icon_pickup_question.png");

    // A key not in the table selects "question".
    static void set_selected(const QString &key);
    static QString selected_key();
    static QImage current_icon();
    static QString path_for(const QString &key);
    static int index_of(const QString &key);
    static QString key_at(int index);
    // The icon of a path (cached): the packaged file, else FALLBACK_PATH, else null.
    static QImage icon_for_path(const QString &path);

    static void reset_for_test();
};
