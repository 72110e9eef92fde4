/*
 * Feeds emote chips their icon and price, and runs the picker from open() through choose() to
 * close(). Opening records the target player and refreshes the model; choosing reports the emote
 * and hides the picker.
 */
#include "match/overlays/emote_picker.h"

#include "core/asset_resolver.h"
#include "match/overlays/emote_list_model.h"
#include "shared/catalog/emote_catalog.h"
#include "shared/ui/ui_parts.h"

EmotePickerItem::EmotePickerItem(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
}

void EmotePickerItem::configure(const QVariantMap &emote, bool affordable)
{
    _emote = emote;
    _affordable = affordable;
    // Disabling the item also stops it from receiving mouse input, so an emote that is too
    // expensive cannot be pressed.
    setEnabled(affordable);
    emit configured();
}

QUrl EmotePickerItem::icon() const
{
    QString path = _emote.value(QStringLiteral("path")).toString();
    // The emote's own path wins; the catalog is asked by id only when that path is empty. With
    // neither, the icon is an empty URL.
    if (path.isEmpty() && !emote_id().isEmpty())
        path = EmoteCatalog::path_of(emote_id());
    return path.isEmpty() ? QUrl() : AssetResolver::resolve_url(path);
}

QString EmotePickerItem::price_text() const
{
    return EmoteCatalog::price_label(emote_id());
}

EmotePicker::EmotePicker(QQuickItem *parent) : UiControl(parent), _model(new EmoteListModel(this))
{
    mark_scene_root();
}

QObject *EmotePicker::emotes() const
{
    return _model;
}

void EmotePicker::_ready()
{
    required_item(QStringLiteral("EmoteGrid"));
    if (QQuickItem *b = required_item(QStringLiteral("CloseArea")))
        UiParts::on_click(b, this, [this] { close(); });
    if (QQuickItem *b = required_item(QStringLiteral("CloseButton")))
        UiParts::on_click(b, this, [this] { close(); });
}

void EmotePicker::open(const QString &player_id)
{
    target_player_id = player_id;
    emit target_changed();
    // Rebuilt on each opening, before showing, so affordability follows the current balance.
    _model->rebuild();
    setVisible(true);
}

void EmotePicker::close()
{
    setVisible(false);
}

void EmotePicker::choose(const QString &emote_id)
{
    // Emitted before closing, so directly connected handlers run while the picker is still visible
    // and target_player_id still names the recipient.
    emit emote_chosen(emote_id);
    close();
}
