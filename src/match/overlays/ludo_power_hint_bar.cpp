/*
 * Fills the hint bar with an icon, a name and one line of text, then shows it. show_power() looks
 * up the texts and hands over to show_text(), and the cancel button is passed on as a signal.
 */
#include "match/overlays/ludo_power_hint_bar.h"

#include "match/ludo_power_catalog.h"
#include "match/powers/power_help_popup.h"
#include "match/powers/power_icon.h"
#include "shared/ui/ui_parts.h"

LudoPowerHintBar::LudoPowerHintBar(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
}

void LudoPowerHintBar::_ready()
{
    for (const char *n : {"HintIcon", "HintName", "HintDescription", "Row"})
        required_item(QString::fromLatin1(n));
    if (QQuickItem *b = required_item(QStringLiteral("HintCancel")))
        UiParts::on_click(b, this, [this] { emit cancel_pressed(); });
    // Stays hidden until show_text() has something to show.
    setVisible(false);
}

void LudoPowerHintBar::show_power(int type, const QVariant &icon, const QString &secondary_line)
{
    const QStringList s = LudoPowerCatalog::strings_for(type);
    // value() gives an empty string if the list is too short.
    const QString name = s.value(0);
    const QString description = s.value(1);
    // A given secondary line replaces the catalogue description.
    show_text(icon, name, secondary_line.isEmpty() ? description : secondary_line);
}

void LudoPowerHintBar::show_text(const QVariant &icon, const QString &p_name, const QString &secondary_line)
{
    _icon = PowerHelpPopup::b_power_icon(power_image_of(icon));
    _name = p_name;
    _description = secondary_line;
    emit shown_changed();
    setVisible(true);
}

void LudoPowerHintBar::set_secondary_line(const QString &line)
{
    // Changes the text alone; a hidden bar stays hidden.
    _description = line;
    emit shown_changed();
}
