/*
 * Holds the colour constants and turns names into colours or shared box styles. A style request
 * first has its name mapped to a current one, is then looked up in a locked cache, and goes to the
 * packaged JSON file when the cache has no entry. Colour names go through a separate table of
 * pointers to the constants. Both name tables are built on first use and do not change afterwards.
 * DesignQml forwards its style requests here, so QML and C++ share one cache.
 */
#include "shared/ui/design.h"

#include "core/asset_resolver.h"
#include "shared/ui/box_style.h"

#include <QFile>
#include <QHash>
#include <QMutex>

namespace {

// Channels and alpha run from 0 to 1, and a colour is opaque when alpha is left out. B_CRYSTAL's
// 0.3608, 0.8314, 0.8588 come to about 92, 212, 219 on the 0..255 scale.
QColor rgba(double r, double g, double b, double a = 1.0)
{
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

// Legacy style names of older screens, each onto the current style it stands for.
const QHash<QString, QString> &legacy_table()
{
    // Filled by a lambda that runs once, on the first call; C++ makes this initialisation of a
    // local static thread-safe.
    static const QHash<QString, QString> table = [] {
        // A row gives the current name first, then the old names that lead to it. An old name must
        // not start with "b_", because resolve_style_name returns such names before it looks here.
        // It should also stand in one row only, since a later insert replaces an earlier one.
        const QList<QPair<QString, QStringList>> rows = {
            {"b_btn_secondary", {"btn_crystal", "btn_blue"}},
            {"b_btn_secondary_pressed", {"btn_crystal_pressed", "btn_blue_pressed"}},
            {"b_btn_primary", {"btn_gold", "btn_green", "btn_flat_green"}},
            {"b_btn_primary_pressed", {"btn_gold_pressed", "btn_green_pressed", "btn_flat_green_pressed"}},
            {"b_btn_danger", {"btn_red"}},
            {"b_btn_danger_pressed", {"btn_red_pressed"}},
            {"b_btn_tertiary", {"btn_gray_normal", "btn_flat_gray"}},
            {"b_btn_tertiary_pressed", {"btn_gray_pressed", "btn_flat_gray_pressed"}},
            {"b_btn_square", {"btn_close"}},
            {"b_btn_square_pressed", {"btn_close_pressed"}},
            {"b_btn_square_sm", {"btn_edit_blue"}},
            {"b_btn_square_sm_pressed", {"btn_edit_blue_pressed"}},
            {"b_side_btn", {"btn_lobby_side"}},
            {"b_side_btn_pressed", {"btn_lobby_side_pressed"}},
            {"b_btn_google", {"btn_social_google"}},
            {"b_btn_google_pressed", {"btn_social_google_pressed"}},
            {"b_btn_telegram", {"btn_social_telegram"}},
            {"b_btn_telegram_pressed", {"btn_social_telegram_pressed"}},
            {"b_panel_card", {"popup_panel_crystal", "popup_panel"}},
            {"b_panel_frame", {"popup_panel_navy"}},
            {"b_panel_frame_tight", {"achievements_popup_panel", "profile_popup_panel"}},
            {"b_panel_m", {"panel_default"}},
            {"b_card", {"game_frame_normal"}},
            {"b_card_selected", {"game_frame_selected"}},
            {"b_row", {"row_dark"}},
            {"b_field", {"input_crystal", "input_panel", "chat_dock_input"}},
            {"b_field_focus", {"input_crystal_focus"}},
            {"b_field_profile", {"profile_input_field"}},
            {"b_slider_track", {"slider_track"}},
            {"b_slider_fill", {"slider_fill"}},
            {"b_focus_ring", {"focus_ring"}},
            {"b_tab_strip", {"tabstrip_bg"}},
            {"b_plaque", {"profile_stat_bg"}},
            {"b_dot", {"home_badge_red"}},
            {"b_info_pill", {"waiting_room_info_pill"}},
            {"b_chat_dock", {"chat_dock_panel"}},
            {"b_bubble_me", {"chat_bubble_me"}},
            {"b_bubble_opp", {"chat_bubble_opp"}},
            {"b_chat_send", {"chat_send_btn"}},
            {"b_chat_send_pressed", {"chat_send_btn_pressed"}},
            {"b_chat_empty", {"chat_empty_btn"}},
            {"b_chat_empty_pressed", {"chat_empty_btn_pressed"}},
            {"b_tab_selected", {"tab_pill"}},
        };
        // The rows are turned round for lookup by old name: the b_panel_card row yields two
        // entries, popup_panel_crystal and popup_panel, both with the value b_panel_card.
        QHash<QString, QString> t;
        for (const auto &[current, legacy] : rows)
            for (const QString &name : legacy)
                t.insert(name, current);
        return t;
    }();
    return table;
}

} // namespace

// Aliases such as GOLD need no definition here: the header binds them as references to one of
// these constants.
const QColor Design::B_TEXT_GOLD = rgba(1, 0.8392, 0.549);
const QColor Design::B_TEXT_CREAM_NUM = rgba(1, 0.9098, 0.7451);
const QColor Design::B_TEXT_CREAM_XP = rgba(1, 0.9451, 0.8392);
const QColor Design::B_TEXT_TAB = rgba(0.7843, 0.8235, 0.8627);
const QColor Design::B_TEXT_LINK = rgba(0.5882, 0.9098, 0.9412);
const QColor Design::B_TEXT_BODY = rgba(0.8824, 0.9098, 0.9412);
const QColor Design::B_TEXT_ON_LIME = rgba(0.2353, 0.1961, 0.1569);
const QColor Design::B_TEXT_DISABLED = rgba(0.5412, 0.5804, 0.6275);
const QColor Design::B_OUTLINE_DARK = rgba(0.07843, 0.09412, 0.1255);
const QColor Design::B_OUTLINE_CRYSTAL = rgba(0.03922, 0.2353, 0.3137);
const QColor Design::B_OUTLINE_XP = rgba(0.1176, 0.07843, 0.03922);
const QColor Design::B_OUTLINE_LEVEL = rgba(0.07843, 0.1176, 0.1961);
const QColor Design::B_CRYSTAL = rgba(0.3608, 0.8314, 0.8588);
const QColor Design::B_CRYSTAL_DEEP = rgba(0.1059, 0.4706, 0.5216);
const QColor Design::B_SLATE = rgba(0.2471, 0.3137, 0.3843);
const QColor Design::B_SLATE_DARK = rgba(0.1255, 0.1725, 0.2196);
const QColor Design::B_GARNET_DARK = rgba(0.2275, 0.0549, 0.07843);
const QColor Design::B_GARNET = rgba(0.4784, 0.1216, 0.1647);
const QColor Design::B_GARNET_MID = rgba(0.698, 0.2275, 0.2667);
const QColor Design::B_GARNET_LIGHT = rgba(0.8784, 0.3922, 0.4157);
const QColor Design::B_GARNET_PALE = rgba(1, 0.702, 0.6902);
const QColor Design::B_SCRIM = rgba(0.0196, 0.0353, 0.0588, 0.62);

const QColor Design::SURFACE_MODAL = rgba(0.031, 0.071, 0.125, 0.92);
const QColor Design::SURFACE_CARD = rgba(0.0157, 0.1882, 0.3922);
const QColor Design::SURFACE_INSET = rgba(0.055, 0.106, 0.176, 0.85);
const QColor Design::ACCENT_CRYSTAL = rgba(0.188, 0.722, 1, 0.75);
const QColor Design::BORDER_CARD = rgba(0.0353, 0.3686, 0.6157);
const QColor Design::BORDER_INPUT = rgba(0.365, 0.529, 0.702, 0.5);
const QColor Design::GOLD_RIM = rgba(1, 0.878, 0.502, 0.9);
const QColor Design::GOLD_PRESSED = rgba(0.718, 0.541, 0.176);
const QColor Design::GOLD_GLOW = rgba(0.882, 0.639, 0.204, 0.55);
const QColor Design::GOLD_DIVIDER = rgba(0.851, 0.678, 0.302, 0.85);
const QColor Design::TEXT_PRIMARY = rgba(1, 1, 1);
const QColor Design::TEXT_HINT = rgba(0.5, 0.58, 0.7, 0.7);
const QColor Design::SUCCESS = rgba(0.204, 0.588, 0.318);
const QColor Design::SUCCESS_TEXT = rgba(0.24, 0.78, 0.38);
const QColor Design::WARNING = rgba(0.98, 0.62, 0.18);
const QColor Design::NEUTRAL = rgba(0.243, 0.286, 0.361);
const QColor Design::SHADOW_TEXT = rgba(0, 0, 0, 0.4);

// A "b_" name comes back without a check that a style exists for it, so a result that is not empty
// may still have no file behind it. The prefix test is case-sensitive.
QString Design::resolve_style_name(const QString &name)
{
    if (name.startsWith(QLatin1String("b_")))
        return name;
    return legacy_table().value(name);
}

QStringList Design::legacy_names()
{
    // QHash has no fixed order, so the keys are sorted to give a stable list. The keys are the old
    // names; the current names are the values and are not included.
    QStringList names = legacy_table().keys();
    names.sort();
    return names;
}

// For example, btn_gold resolves to b_btn_primary, and b_btn_primary.json under STYLE_FOLDER goes
// through AssetResolver and is loaded. The cache keeps the pointer and hands it to later callers,
// so a caller must not delete it.
BoxStyle *Design::stylebox(const QString &name)
{
    const QString current = resolve_style_name(name);
    if (current.isEmpty())
        return nullptr;
    // Loaded once per name and shared; a name without a packaged style stays absent.
    static QHash<QString, BoxStyle *> cache;
    static QMutex mutex;
    // Held during the load as well, so two threads asking for the same new name cannot both build
    // it. QMutex is not recursive by default, so nothing called below may come back into stylebox
    // on the same thread.
    QMutexLocker lock(&mutex);
    // An iterator is needed because a stored nullptr means the style is known to be absent, which
    // value() could not tell from a name not looked up yet.
    auto it = cache.constFind(current);
    if (it != cache.cend())
        return it.value();
    BoxStyle *style = nullptr;
    const QString path = AssetResolver::resolve(STYLE_FOLDER + current + QStringLiteral(".json"));
    if (QFile::exists(path))
        style = BoxStyle::load(path, current);
    // A missing or unreadable file is stored as nullptr too, so it is tried only once and a file
    // that appears later is not picked up. The key is the current name, so btn_gold and btn_green
    // share one object.
    cache.insert(current, style);
    return style;
}

namespace {

// Stores addresses, not copies, so a colour is read at lookup time. The address of an alias is
// that of its target: GOLD and B_TEXT_GOLD lead to the same object. T makes the string key and the
// member from one word, so the two cannot differ. A token needs an entry here before token() can
// find it.
const QHash<QString, const QColor *> &color_tokens()
{
    static const QHash<QString, const QColor *> t = {
#define T(n) {QStringLiteral(#n), &Design::n}
        T(B_TEXT_GOLD), T(B_TEXT_CREAM_NUM), T(B_TEXT_CREAM_XP), T(B_TEXT_TAB), T(B_TEXT_LINK),
        T(B_TEXT_BODY), T(B_TEXT_ON_LIME), T(B_TEXT_DISABLED), T(B_OUTLINE_DARK), T(B_OUTLINE_CRYSTAL),
        T(B_OUTLINE_XP), T(B_OUTLINE_LEVEL), T(B_CRYSTAL), T(B_CRYSTAL_DEEP), T(B_SLATE), T(B_SLATE_DARK),
        T(B_GARNET_DARK), T(B_GARNET), T(B_GARNET_MID), T(B_GARNET_LIGHT), T(B_GARNET_PALE), T(B_SCRIM),
        T(SURFACE_MODAL), T(SURFACE_CARD), T(SURFACE_INSET), T(SCRIM), T(ACCENT_CRYSTAL), T(ACCENT_BRIGHT),
        T(BORDER_CARD), T(BORDER_INPUT), T(GOLD), T(GOLD_RIM), T(GOLD_PRESSED), T(GOLD_GLOW), T(GOLD_TEXT),
        T(GOLD_DIVIDER), T(TEXT_PRIMARY), T(TEXT_MUTED), T(TEXT_HINT), T(SUCCESS), T(SUCCESS_TEXT),
        T(DANGER), T(WARNING), T(NEUTRAL), T(SHADOW_TEXT),
#undef T
    };
    return t;
}

} // namespace

QColor Design::token(const QString &name)
{
    // value() gives a null pointer for an unknown name, so the pointer is tested before it is
    // read.
    const QColor *c = color_tokens().value(name);
    return c ? *c : QColor();
}

QStringList Design::token_names()
{
    QStringList names = color_tokens().keys();
    names.sort();
    return names;
}

BoxStyle *DesignQml::stylebox(const QString &name) const
{
    return Design::stylebox(name);
}
