#pragma once

#include "match/power_catalog.h"

// The game server's ludo power numbers.
enum class LudoPowerType : int
{
    None = 0,
    Tornado = 1,
    Swap = 2,
    Shield = 3,
    Thief = 4,
    DoubleDice = 5,
    Freeze = 6,
    Reverse = 7,
    SpeedBoost = 8,
};

class LudoHelpCatalog : public IPowerCatalog
{
public:
    LudoHelpCatalog();
    QList<PowerCatalogEntry> entries() const override { return _entries; }

private:
    QList<PowerCatalogEntry> _entries;
};

// What the player sees of a ludo power number and how its target is chosen. Static;
// every lookup takes the server's number, and a number not in the table reads as empty.
class LudoPowerCatalog
{
public:
    enum class PowerTargetKind : int
    {
        None = 0, // passive: nothing to choose
        SelfInstant = 1,
        OwnToken = 2,
        OpponentToken = 3,
        OpponentPanel = 4, // an opponent's seat card
        OpponentPowerSlot = 5, // a slot of an opponent's inline power row
        OwnThenOpponentToken = 6,
    };

    static inline const QString SwapPhase2Hint = QStringLiteral("حالا توکن حریف را انتخاب کن.");
    static inline const QString ThiefTargetHint =
        QStringLiteral("روی یکی از قدرت\u200Cهای چشمک\u200Cزن در پنل حریف بزن تا آن را بدزدی.");
    static inline const QString ThiefAlreadyOwnedToast =
        QStringLiteral("این قدرت را خودت داری — یکی از قدرت\u200Cهای چشمک\u200Cزن را انتخاب کن.");
    static inline const QString ThiefVictimFinishedToast = QStringLiteral("این بازیکن بازی را تمام کرده است.");
    static inline const QString ThiefNothingNewToast = QStringLiteral("حریفان قدرتی ندارند که تو نداشته باشی.");
    static inline const QString FreezeTargetHint = QStringLiteral("روی بازیکنی که می\u200Cخواهی فریز کنی کلیک کن.");

    // Tornado to SpeedBoost: the help cards, the roulette's pool and the purchase list.
    static const QList<int> _display_order;

    static QStringList strings_for(int type);
    static QString name_of(int type);
    static QString description_of(int type);
    static QImage icon_for(int type);
    static PowerTargetKind target_kind_of(int type);
    static bool is_passive(int type);
    static QColor tint_for(int type);
    static QColor accent_for(int type);
    static QList<QImage> all_icons();
    // Created on first use and shared afterwards.
    static const IPowerCatalog &help_catalog();
    // The enumeration's member name ("DoubleDice"), "" for a number not in the table.
    static QString english_of(int type);
    static QString icon_path_of(int type);

    static void reset_for_test();
};
