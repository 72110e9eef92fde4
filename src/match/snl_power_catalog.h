#pragma once

#include "match/power_catalog.h"

// The game server's snakes-and-ladders power numbers.
enum class SnlPowerType : int
{
    None = 0,
    SpeedBoost = 1,
    Reverse = 2,
    Freeze = 3,
    DoubleDice = 4,
    Shield = 5,
    Thief = 6,
};

class SnlHelpCatalog : public IPowerCatalog
{
public:
    SnlHelpCatalog();
    QList<PowerCatalogEntry> entries() const override { return _entries; }

private:
    QList<PowerCatalogEntry> _entries;
};

// The snakes-and-ladders counterpart of LudoPowerCatalog: the same powers share icon
// and accent, never number, text or target kind.
class SnlPowerCatalog
{
public:
    enum class PowerTargetKind : int
    {
        None = 0,
        SelfInstant = 1,
        OpponentToken = 2,
        OpponentPowerSlot = 3,
    };

    // A thief holding this many powers has no room to steal.
    static constexpr int MaxPowersPerPlayer = 3;

    static inline const QString ThiefTargetHint =
        QStringLiteral("روی یکی از قدرت\u200Cهای چشمک\u200Cزن در پنل حریف بزن تا آن را بدزدی.");
    static inline const QString ThiefAlreadyOwnedToast =
        QStringLiteral("این قدرت را خودت داری — یکی از قدرت\u200Cهای چشمک\u200Cزن را انتخاب کن.");
    static inline const QString ThiefVictimFinishedToast = QStringLiteral("این بازیکن بازی را تمام کرده است.");
    static inline const QString ThiefNothingNewToast = QStringLiteral("حریفان قدرتی ندارند که تو نداشته باشی.");
    static inline const QString ThiefBagFullToast =
        QStringLiteral("کیف قدرتت پر است — برای دزدی اول یکی از قدرت\u200Cهای دیگرت را استفاده کن.");

    // Shield, Thief, DoubleDice, Freeze, Reverse, SpeedBoost.
    static QList<int> _display_order();

    static QStringList strings_for(int type);
    static QString name_of(int type);
    static QString description_of(int type);
    static QImage icon_for(int type);
    static PowerTargetKind target_kind_of(int type);
    static bool is_passive(int type);
    static QColor tint_for(int type);
    static QColor accent_for(int type);
    static QList<QImage> all_icons();
    static const IPowerCatalog &help_catalog();
    static bool IsSelfPower(int type);
    static bool IsOffensivePower(int type);
    static QString english_of(int type);
    static QString icon_path_of(int type);

    static void reset_for_test();
};
