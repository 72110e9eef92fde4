/*
 * Answers every question about a ludo power from one table indexed by the power's number. The
 * static lookups of LudoPowerCatalog forward to that table, which is built the first time any of
 * them runs. LudoHelpCatalog offers the same rows as a list, copied when it is constructed.
 */
#include "match/ludo_power_catalog.h"

namespace {

using Kind = LudoPowerCatalog::PowerTargetKind;

PowerTable &table()
{
    static PowerTable t(
        {
            {1, "Tornado", QStringLiteral("گردباد"), QStringLiteral("توکن خود را به خانه\u200Cای تصادفی منتقل می\u200Cکند."),
             "icon_power_tornado.png", QColor::fromRgbF(0.75f, 0.9f, 1.0f), int(Kind::OwnToken)},
            {2, "Swap", QStringLiteral("جابجایی"), QStringLiteral("جای توکن خود را با توکن حریف عوض کن."),
             "icon_power_swap.png", QColor::fromRgbF(0.45f, 0.95f, 0.85f), int(Kind::OwnThenOpponentToken)},
            {3, "Shield", QStringLiteral("سپر"),
             QStringLiteral("این پاور خودکار است — اولین حمله\u200Cی حریف را خنثی می\u200Cکند."), "icon_power_shield.png",
             QColor::fromRgbF(0.6f, 0.8f, 1.0f), int(Kind::None)},
            {4, "Thief", QStringLiteral("دزد"),
             QStringLiteral("یکی از قدرت\u200Cهای حریف را خودت انتخاب می\u200Cکنی و می\u200Cدزدی (قدرتی را که داری نمی\u200Cشود دزدید)."),
             "icon_power_thief.png", QColor::fromRgbF(1.0f, 0.55f, 0.55f), int(Kind::OpponentPowerSlot)},
            {5, "DoubleDice", QStringLiteral("تاس دوبل"),
             QStringLiteral("پیش از تاس انداختن بزن: دو تاس جدا می\u200Cاندازی و با هر کدام یک حرکت جدا می\u200Cکنی."),
             "icon_power_doubledice.png", QColor::fromRgbF(1.0f, 0.85f, 0.35f), int(Kind::SelfInstant)},
            {6, "Freeze", QStringLiteral("یخ"), QStringLiteral("نوبت بعدی حریف انتخاب\u200Cشده حذف می\u200Cشود."),
             "icon_power_freeze.png", QColor::fromRgbF(0.55f, 0.85f, 1.0f), int(Kind::OpponentPanel)},
            {7, "Reverse", QStringLiteral("برگشت"), QStringLiteral("توکن حریف ۶ خانه به عقب برمی\u200Cگردد."),
             "icon_power_reverse.png", QColor::fromRgbF(0.85f, 0.55f, 1.0f), int(Kind::OpponentToken)},
            {8, "SpeedBoost", QStringLiteral("سرعت"), QStringLiteral("توکن خود را ۶ خانه جلو ببر."),
             "icon_power_speedboost.png", QColor::fromRgbF(1.0f, 0.65f, 0.3f), int(Kind::OwnToken)},
        },
        {1, 2, 3, 4, 5, 6, 7, 8});
    return t;
}

} // namespace

// Repeats the number list that ends the table, so a new power needs its number in both places as
// well as a row.
const QList<int> LudoPowerCatalog::_display_order{1, 2, 3, 4, 5, 6, 7, 8};

LudoHelpCatalog::LudoHelpCatalog() : _entries(table().entries()) {}

QStringList LudoPowerCatalog::strings_for(int type) { return table().strings_for(type); }
// This and description_of index without a check, so strings_for has to return at least two strings
// for whatever number comes in.
QString LudoPowerCatalog::name_of(int type) { return strings_for(type)[0]; }
QString LudoPowerCatalog::description_of(int type) { return strings_for(type)[1]; }
QImage LudoPowerCatalog::icon_for(int type) { return table().icon_for(type); }
LudoPowerCatalog::PowerTargetKind LudoPowerCatalog::target_kind_of(int type) { return Kind(table().target_kind_of(type)); }
// In this table that is Shield alone; DoubleDice needs no target either but is SelfInstant, since
// the player still triggers it.
bool LudoPowerCatalog::is_passive(int type) { return target_kind_of(type) == Kind::None; }
// Every number gets white, so each ludo purchase entry carries white as its tint; the coloured
// value comes from accent_for.
QColor LudoPowerCatalog::tint_for(int) { return Qt::white; }
QColor LudoPowerCatalog::accent_for(int type) { return table().accent_for(type); }
QList<QImage> LudoPowerCatalog::all_icons() { return table().all_icons(); }
// These names are also the keys of GemActionsConfig::prices. Renaming "DoubleDice" here alone
// would drop its configured price to the default.
QString LudoPowerCatalog::english_of(int type) { return table().english_of(type); }
QString LudoPowerCatalog::icon_path_of(int type) { return table().icon_path_of(type); }

const IPowerCatalog &LudoPowerCatalog::help_catalog()
{
    static const LudoHelpCatalog catalog;
    return catalog;
}

// Clears the cached icons only; the rows and the list already copied into help_catalog stay.
void LudoPowerCatalog::reset_for_test() { table().clear_icon_cache(); }
