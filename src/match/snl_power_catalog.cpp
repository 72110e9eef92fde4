/*
 * Answers questions about a power from its type number. The texts, icons, accents and target kinds
 * come from one shared table; IsSelfPower() and IsOffensivePower() compare the number with
 * SnlPowerType directly, so a new power has to be entered in the table and considered in those two
 * as well.
 */
#include "match/snl_power_catalog.h"

namespace {

using Kind = SnlPowerCatalog::PowerTargetKind;

// Built on the first call and shared from then on, so no other static object depends on
// initialisation order to use it. The first column must match SnlPowerType, and the last holds a
// PowerTargetKind as an int, which target_kind_of() casts back. The closing list is the display
// order, independent of the row order.
PowerTable &table()
{
    static PowerTable t(
        {
            {1, "SpeedBoost", QStringLiteral("سرعت"), QStringLiteral("مهرهٔ خودت را ۶ خانه به جلو می\u200Cبرد."),
             "icon_power_speedboost.png", QColor::fromRgbF(1.0f, 0.65f, 0.3f), int(Kind::SelfInstant)},
            {2, "Reverse", QStringLiteral("بازگشت"), QStringLiteral("مهرهٔ حریف را ۶ خانه به عقب می\u200Cراند."),
             "icon_power_reverse.png", QColor::fromRgbF(0.85f, 0.55f, 1.0f), int(Kind::OpponentToken)},
            {3, "Freeze", QStringLiteral("یخ"), QStringLiteral("نوبت بعدی حریف را رد می\u200Cکند."), "icon_power_freeze.png",
             QColor::fromRgbF(0.55f, 0.85f, 1.0f), int(Kind::OpponentToken)},
            {4, "DoubleDice", QStringLiteral("تاس دوبل"),
             QStringLiteral("پیش از تاس انداختن بزن: دو تاس می\u200Cاندازی و جمعشان یک حرکت می\u200Cشود."),
             "icon_power_doubledice.png", QColor::fromRgbF(1.0f, 0.85f, 0.35f), int(Kind::SelfInstant)},
            {5, "Shield", QStringLiteral("سپر"),
             QStringLiteral("خودکار است: حملهٔ بعدی حریف، یا یک بار نیش مار، را خنثی می\u200Cکند."), "icon_power_shield.png",
             QColor::fromRgbF(0.6f, 0.8f, 1.0f), int(Kind::None)},
            {6, "Thief", QStringLiteral("دزد"),
             QStringLiteral("یکی از قدرت\u200Cهای حریف را خودت انتخاب می\u200Cکنی و می\u200Cدزدی (قدرتی را که داری نمی\u200Cشود "
                            "دزدید). برای دزدی باید در کیف قدرتت جای خالی باشد."),
             "icon_power_thief.png", QColor::fromRgbF(1.0f, 0.55f, 0.55f), int(Kind::OpponentPowerSlot)},
        },
        {5, 6, 4, 3, 2, 1});
    return t;
}

} // namespace

// Holds its own list of the entries, taken when the object is constructed.
SnlHelpCatalog::SnlHelpCatalog() : _entries(table().entries()) {}

QList<int> SnlPowerCatalog::_display_order() { return table().display_order(); }
QStringList SnlPowerCatalog::strings_for(int type) { return table().strings_for(type); }
// Index 0 is the name and index 1 the description; both lookups rely on strings_for() giving at
// least two strings.
QString SnlPowerCatalog::name_of(int type) { return strings_for(type)[0]; }
QString SnlPowerCatalog::description_of(int type) { return strings_for(type)[1]; }
QImage SnlPowerCatalog::icon_for(int type) { return table().icon_for(type); }
SnlPowerCatalog::PowerTargetKind SnlPowerCatalog::target_kind_of(int type) { return Kind(table().target_kind_of(type)); }
// Type 5 has target kind None and is passive; type 4 is SelfInstant and is not.
bool SnlPowerCatalog::is_passive(int type) { return target_kind_of(type) == Kind::None; }
// White for each type; a power's own colour comes from accent_for().
QColor SnlPowerCatalog::tint_for(int) { return Qt::white; }
QColor SnlPowerCatalog::accent_for(int type) { return table().accent_for(type); }
QList<QImage> SnlPowerCatalog::all_icons() { return table().all_icons(); }
QString SnlPowerCatalog::english_of(int type) { return table().english_of(type); }
QString SnlPowerCatalog::icon_path_of(int type) { return table().icon_path_of(type); }

bool SnlPowerCatalog::IsSelfPower(int type)
{
    // Shield (5) is in neither this group nor the offensive one, so both tests return false for
    // it.
    return type == int(SnlPowerType::SpeedBoost) || type == int(SnlPowerType::DoubleDice);
}

bool SnlPowerCatalog::IsOffensivePower(int type)
{
    return type == int(SnlPowerType::Reverse) || type == int(SnlPowerType::Freeze) || type == int(SnlPowerType::Thief);
}

const IPowerCatalog &SnlPowerCatalog::help_catalog()
{
    // Created on first use and kept until the program ends, so callers may hold on to the
    // reference.
    static const SnlHelpCatalog catalog;
    return catalog;
}

void SnlPowerCatalog::reset_for_test() { table().clear_icon_cache(); }
