/*
 * Keeps the match's chat log and carries messages between the player, the chat service and the
 * list model. Sent, received and emote bubbles all pass through the private append, which stamps
 * the time, settles the avatar and announces the change. The service is bound in _ready and again
 * at each send, because it may be missing or replaced in between. Visibility is the dock's open
 * state, so sending a text or choosing an emote closes it by hiding it.
 */
#include "match/overlays/chat_dock.h"

#include "core/asset_resolver.h"
#include "core/services/chat_net_service.h"
#include "core/services/match_toast.h"
#include "match/overlays/emote_list_model.h"
#include "shared/catalog/emote_catalog.h"
#include "shared/ui/callable.h"
#include "shared/ui/ui_tree.h"
#include "shared/ui/ui_parts.h"
#include "singletons/audio/audio_manager.h"
#include "singletons/game_manager.h"

#include <QJSValue>
#include <QQmlEngine>
#include <QTime>

// Log.

void ChatBubbleModel::append(const Bubble &b)
{
    // The model must announce the new row's index before the list grows; first and last are the
    // same because one row is added at the end.
    beginInsertRows({}, int(_rows.size()), int(_rows.size()));
    _rows.append(b);
    endInsertRows();
}

int ChatBubbleModel::rowCount(const QModelIndex &parent) const
{
    // A flat list has no children, so a valid parent gets 0.
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant ChatBubbleModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= _rows.size())
        return {};
    const Bubble &b = _rows.at(index.row());
    switch (role) {
    case IsMeRole: return b.is_me;
    case UsernameRole: return b.username;
    case TimeRole: return b.time;
    case MessageRole: return b.message;
    case EmoteRole: return b.emote;
    case AvatarRole: return b.avatar;
    default: return {};
    }
}

QHash<int, QByteArray> ChatBubbleModel::roleNames() const
{
    // QML delegates read the fields by these names, so renaming one breaks the bubbles that use
    // it.
    return {{IsMeRole, "is_me"},     {UsernameRole, "username"}, {TimeRole, "time"},
            {MessageRole, "message"}, {EmoteRole, "emote"},      {AvatarRole, "avatar"}};
}

// Dock.

ChatDock::ChatDock(QQuickItem *parent)
    : UiControl(parent), _bubbles(new ChatBubbleModel(this)), _emotes(new EmoteListModel(this))
{
    mark_scene_root();
    // isVisible is the effective visibility, so hiding a parent item also reports the dock as
    // closed.
    connect(this, &QQuickItem::visibleChanged, this, &ChatDock::open_changed);
}

ChatDock::~ChatDock()
{
    // Cuts the service off before the members go, as the QObject base would drop the connection
    // only after they are destroyed.
    disconnect(_chat_conn);
}

QObject *ChatDock::bubbles() const { return _bubbles; }
QObject *ChatDock::emotes() const { return _emotes; }
bool ChatDock::empty() const { return _bubbles->rowCount() == 0; }

void ChatDock::_ready()
{
    for (const char *n : {"Close", "Log", "EmptyStateWrap", "EmptyState", "Input", "Send", "Phrases", "Emotes"})
        required_item(QString::fromLatin1(n));
    if (QQuickItem *close = part_item(QStringLiteral("Close")))
        UiParts::on_click(close, this, [this] { setVisible(false); });
    if (QQuickItem *es = part_item(QStringLiteral("EmptyState")))
        UiParts::on_click(es, this, [this] { emit focus_input(); });
    _emotes->rebuild();
    bind_chat();
    // Opened alone (a developer previewing the dock): one bubble of each kind.
    if (window() && UiTree::current_screen(window()) == this)
        add_preview_bubbles();
}

void ChatDock::add_preview_bubbles()
{
    const QString now = QTime::currentTime().toString(QStringLiteral("HH:mm"));
    // This name stays blank, while append_emote_bubble below replaces a blank one with ME or
    // OPPONENT.
    append_me_bubble(QString(), QStringLiteral("سلام! آماده‌ای؟"), now);
    append_opp_bubble(QStringLiteral("حریف"), QStringLiteral("بزن بریم!"), now);
    const QList<EmoteCatalog::Emote> emotes = EmoteCatalog::EMOTES();
    const QString icon = emotes.isEmpty() ? QString() : emotes.first().path;
    append_emote_bubble(true, QString(), icon);
    append_emote_bubble(false, QStringLiteral("حریف"), icon);
}

// Does nothing without a service or when the current one is already bound, so it can be called
// repeatedly. The old connection is dropped first, which keeps a message from arriving through two
// services.
void ChatDock::bind_chat()
{
    GameManager *gm = GameManager::Instance();
    if (!gm || !gm->Chat || _chat == gm->Chat)
        return;
    disconnect(_chat_conn);
    _chat = gm->Chat;
    _chat_conn = connect(_chat, &ChatNetService::message_received, this, &ChatDock::on_message_received);
}

void ChatDock::toggle()
{
    // The chips are rebuilt just before opening, so the list is fresh each time it is shown this
    // way; closing skips the work.
    if (!isVisible())
        _emotes->rebuild();
    setVisible(!isVisible());
}

void ChatDock::set_emotes_available(bool on)
{
    if (_emotes_available == on)
        return;
    _emotes_available = on;
    emit emotes_available_changed();
}

void ChatDock::set_avatar_source(const QVariant &source)
{
    QPointer<Callable> cb = Callable::from_variant(source, this, qmlEngine(this));
    if (!cb) {
        // A value that yields no callable clears the source, and avatar_for then returns an empty
        // string.
        _avatar_source = {};
        return;
    }
    // The callable is held weakly and checked at each call, since it may be gone by the time a
    // bubble is added.
    _avatar_source = [cb](bool is_me, const QString &name) {
        if (!cb || !cb->valid())
            return QString();
        QVariant v = cb->call({is_me, name});
        // A QML function's result may come wrapped in a QJSValue and has to be unwrapped before it
        // is read as text.
        if (v.userType() == qMetaTypeId<QJSValue>())
            v = v.value<QJSValue>().toVariant();
        return v.toString();
    };
}

QString ChatDock::avatar_for(bool is_me, const QString &name) const
{
    return _avatar_source ? _avatar_source(is_me, name) : QString();
}

QString ChatDock::time_stamp()
{
    const QTime t = QTime::currentTime();
    return QStringLiteral("%1:%2").arg(t.hour(), 2, 10, QLatin1Char('0')).arg(t.minute(), 2, 10, QLatin1Char('0'));
}

void ChatDock::append(bool is_me, const QString &username, const QString &message, const QUrl &emote,
                      const QVariant &avatar_config)
{
    ChatBubbleModel::Bubble b;
    b.is_me = is_me;
    b.username = username;
    b.message = message;
    b.emote = emote;
    b.time = time_stamp();
    // A string, even an empty one, is taken as the finished avatar; any other type, such as an
    // unset variant, asks the avatar source. Callers that have already looked the avatar up pass a
    // string to avoid a second lookup.
    b.avatar = avatar_config.userType() == QMetaType::QString ? avatar_config.toString() : avatar_for(is_me, username);
    _bubbles->append(b);
    // Comes after the insertion, because listeners re-read `empty`, which counts the rows.
    emit log_changed();
}

void ChatDock::append_me_bubble(const QString &username, const QString &message, const QString &timestamp,
                                const QVariant &avatar_config)
{
    // The passed time is ignored: append stamps the bubble with the local time at which it is
    // added.
    Q_UNUSED(timestamp);
    append(true, username, message, {}, avatar_config);
}

void ChatDock::append_opp_bubble(const QString &username, const QString &message, const QString &timestamp,
                                 const QVariant &avatar_config)
{
    Q_UNUSED(timestamp);
    append(false, username, message, {}, avatar_config);
}

void ChatDock::append_emote_bubble(bool is_me, const QString &username, const QVariant &icon,
                                   const QVariant &avatar_config)
{
    // The avatar source hears the name as it came, before a blank one is named.
    const QString avatar =
        avatar_config.userType() == QMetaType::QString ? avatar_config.toString() : avatar_for(is_me, username);
    const QString name = username.isEmpty() ? (is_me ? ME : OPPONENT) : username;
    QUrl url;
    // A QUrl is used as it is, a text with a colon such as "qrc:/a.png" is parsed as a URL, and
    // other text is resolved as an asset path. A blank icon leaves the URL empty.
    if (icon.userType() == QMetaType::QUrl)
        url = icon.toUrl();
    else if (!icon.toString().isEmpty())
        url = icon.toString().contains(QLatin1String(":")) ? QUrl(icon.toString()) : AssetResolver::resolve_url(icon.toString());
    append(is_me, name, QString(), url, avatar);
}

void ChatDock::submit(const QString &input_text)
{
    const QString text = input_text.trimmed();
    // Blank input returns before clear_input, so the dock stays open and nothing is sent.
    if (text.isEmpty())
        return;
    emit clear_input();
    send_text(text);
}

void ChatDock::send_text(const QString &text)
{
    if (AudioManager *audio = AudioManager::Instance())
        audio->play_sfx(SENT_SOUND);
    GameManager *gm = GameManager::Instance();
    const QString name = gm && !gm->MyDisplayName.isEmpty() ? gm->MyDisplayName : ME;
    // The player's own bubble is logged before the send, so it stays in the log when the service
    // refuses the text and the toast appears.
    append(true, name, text, {}, QVariant());
    bind_chat();
    if (_chat && !_chat->send_chat_message(text))
        MatchToast::match_toast(NOT_SENT, MatchToast::ERROR);
    setVisible(false);
}

void ChatDock::choose_emote(const QString &emote_id)
{
    setVisible(false);
    // No bubble is added here; the dock only passes the choice on to whoever listens.
    emit emote_requested(emote_id);
}

// Every incoming record is logged as the opponent's, whether or not the dock is open. A missing or
// non-text field counts as empty.
void ChatDock::on_message_received(const QJsonObject &msg)
{
    if (AudioManager *audio = AudioManager::Instance())
        audio->play_sfx(RECEIVED_SOUND);
    const QJsonValue sender = msg.value(QLatin1String("SenderName"));
    const QJsonValue message = msg.value(QLatin1String("Message"));
    const QString name = sender.isString() ? sender.toString() : QString();
    const QString text = message.isString() ? message.toString() : QString();
    // Looked up with the name as received, before OPPONENT stands in for a blank one; handing it
    // on as a string keeps append from asking again with the replaced name.
    const QString avatar = avatar_for(false, name);
    append(false, name.isEmpty() ? OPPONENT : name, text, {}, avatar);
}
