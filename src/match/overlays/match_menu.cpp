/*
 * Opens and closes the in-match menu and turns its buttons into request signals. _ready() binds
 * the buttons to handlers through a table. The menu carries out none of the requests itself: a
 * handler closes it and emits a signal for the owner to act on. The subtitle is refreshed from the
 * current match's game type on the way to opening.
 */
#include "match/overlays/match_menu.h"

#include "core/backend/game_type_display.h"
#include "shared/ui/ui_parts.h"
#include "shared/ui/ui_tree.h"
#include "singletons/game_manager.h"

MatchMenu::MatchMenu(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
}

QString MatchMenu::subtitle_for(const QString &game_type)
{
    return GameTypeDisplay::get_display_name(game_type);
}

void MatchMenu::_ready()
{
    required_item(QStringLiteral("Scrim"));
    required_item(QStringLiteral("Subtitle"));
    // Three buttons share on_close(), so LeaveBtn closes the menu without emitting a request.
    const struct { const char *name; void (MatchMenu::*action)(); } buttons[] = {
        {"CloseBtn", &MatchMenu::on_close},       {"CornerCloseBtn", &MatchMenu::on_close},
        {"LeaveBtn", &MatchMenu::on_close},       {"ResignBtn", &MatchMenu::on_resign},
        {"SettingsBtn", &MatchMenu::on_settings}, {"PowerIconBtn", &MatchMenu::on_power_icon},
        {"ReportBtn", &MatchMenu::on_report},
    };
    for (const auto &b : buttons) {
        // The action is copied into the lambda, because the table is local to this call and is
        // gone by the time of a click.
        if (QQuickItem *btn = required_item(QString::fromLatin1(b.name)))
            UiParts::on_click(btn, this, [this, action = b.action] { (this->*action)(); });
    }
    refresh_subtitle();
    // Shown on its own as the current screen (a preview), it opens itself.
    if (window() && UiTree::current_screen(window()) == this)
        open();
}

void MatchMenu::refresh_subtitle()
{
    GameManager *gm = GameManager::Instance();
    // Without a game manager the lookup gets an empty game type.
    const QString s = subtitle_for(gm ? gm->CurrentMatchGameType : QString());
    if (s != _subtitle) {
        _subtitle = s;
        emit subtitle_changed();
    }
}

void MatchMenu::set_power_icon_shown(bool on)
{
    if (_power_icon_shown == on)
        return;
    _power_icon_shown = on;
    emit power_icon_shown_changed();
}

void MatchMenu::set_open(bool on)
{
    // Repeated calls with the same state send no signal.
    if (_open == on)
        return;
    _open = on;
    emit open_changed();
}

void MatchMenu::open()
{
    // Done before opening, so the menu does not appear with the previous match's subtitle.
    refresh_subtitle();
    set_open(true);
}

void MatchMenu::close()
{
    set_open(false);
}

void MatchMenu::toggle()
{
    // Needed on the way to opening; a closing menu keeps its text.
    if (!_open)
        refresh_subtitle();
    set_open(!_open);
}

void MatchMenu::on_close() { close(); }
// As in the handlers below, the menu closes before the signal goes out, so a directly connected
// listener already sees it closed.
void MatchMenu::on_resign() { close(); emit resign_requested(); }
void MatchMenu::on_settings() { close(); emit settings_requested(); }
void MatchMenu::on_power_icon() { close(); emit power_icon_requested(); }
void MatchMenu::on_report() { close(); emit report_requested(); }
