#include "shared/ui/design.h"

#include "core/asset_resolver.h"
#include "shared/ui/box_style.h"

#include <QFile>
#include <QHash>
#include <QMutex>

namespace {

QColor rgba(double r, double g, double b, double a)
{
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

// Legacy style names of older screens, each onto the current style it stands for.
const QHash<QString, QString> &legacy_table()
{
    static const QHash<QString, QString> table = [] {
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
        QHash<QString, QString> t;
        for (const auto &[current, legacy] : rows)
            for (const QString &name : legacy)
                t.insert(name, current);
        return t;
    }();
    return table;
}

} // namespace

#define TORVA_DEFINE_COLOR(name, r, g, b, a) const QColor Design::name = rgba(r, g, b, a);
#define TORVA_NO_DEFINITION(name, token)
TORVA_COLOR_TOKENS(TORVA_DEFINE_COLOR, TORVA_NO_DEFINITION)
#undef TORVA_DEFINE_COLOR
#undef TORVA_NO_DEFINITION

QString Design::resolve_style_name(const QString &name)
{
    if (name.startsWith(QLatin1String("b_")))
        return name;
    return legacy_table().value(name);
}

QStringList Design::legacy_names()
{
    QStringList names = legacy_table().keys();
    names.sort();
    return names;
}

BoxStyle *Design::stylebox(const QString &name)
{
    const QString current = resolve_style_name(name);
    if (current.isEmpty())
        return nullptr;
    // Loaded once per name and shared; a name without a packaged style stays absent.
    static QHash<QString, BoxStyle *> cache;
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    auto it = cache.constFind(current);
    if (it != cache.cend())
        return it.value();
    BoxStyle *style = nullptr;
    const QString path = AssetResolver::resolve(STYLE_FOLDER + current + QStringLiteral(".json"));
    if (QFile::exists(path))
        style = BoxStyle::load(path, current);
    cache.insert(current, style);
    return style;
}

namespace {

const QHash<QString, const QColor *> &color_tokens()
{
    static const QHash<QString, const QColor *> t = {
#define TORVA_NAME_ENTRY(name, ...) {QStringLiteral(#name), &Design::name},
        TORVA_COLOR_TOKENS(TORVA_NAME_ENTRY, TORVA_NAME_ENTRY)
#undef TORVA_NAME_ENTRY
    };
    return t;
}

} // namespace

QColor Design::token(const QString &name)
{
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
