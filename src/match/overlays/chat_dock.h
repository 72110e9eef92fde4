#pragma once

#include "shared/ui/ui_control.h"

#include <QAbstractListModel>
#include <QJsonObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <functional>

class ChatNetService;
class EmoteListModel;

// The match's chat log: every bubble, kept for the life of the match scene.
class ChatBubbleModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { IsMeRole = Qt::UserRole + 1, UsernameRole, TimeRole, MessageRole, EmoteRole, AvatarRole };
    struct Bubble
    {
        bool is_me = false;
        QString username, time, message;
        QUrl emote;
        QString avatar;
    };
    using QAbstractListModel::QAbstractListModel;
    void append(const Bubble &b);
    const QList<Bubble> &bubbles() const { return _rows; }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<Bubble> _rows;
};

// The chat dock of a match ("Chat" in the overlays): the log as bubbles, the input, the
// quick phrases and the emote chips. Sends through the chat service, shows every message.
class ChatDock : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ChatDockBase)
    Q_PROPERTY(QObject *bubbles READ bubbles CONSTANT)
    Q_PROPERTY(QObject *emotes READ emotes CONSTANT)
    Q_PROPERTY(bool emotes_available READ emotes_available WRITE set_emotes_available NOTIFY emotes_available_changed)
    Q_PROPERTY(bool empty READ empty NOTIFY log_changed)
    Q_PROPERTY(bool open READ is_open NOTIFY open_changed)
public:
    static inline const QString ME = QStringLiteral("شما");
    static inline const QString OPPONENT = QStringLiteral("حریف");
    static inline const QString NOT_SENT = QStringLiteral("ارسال نشد");
    static inline const QString SENT_SOUND = QStringLiteral("assets/audio/sfx/chat_sent.ogg");
    static inline const QString RECEIVED_SOUND = QStringLiteral("assets/audio/sfx/chat_received.ogg");
    using AvatarSource = std::function<QString(bool is_me, const QString &name)>;

    explicit ChatDock(QQuickItem *parent = nullptr);
    ~ChatDock() override;

    Q_INVOKABLE void toggle();
    Q_INVOKABLE bool is_open() const { return isVisible(); }
    Q_INVOKABLE void set_emotes_available(bool on);
    // A callable (is_me, name) -> look string, from C++ or QML.
    Q_INVOKABLE void set_avatar_source(const QVariant &source);
    void set_avatar_source_fn(AvatarSource source) { _avatar_source = std::move(source); }
    Q_INVOKABLE void append_me_bubble(const QString &username, const QString &message, const QString &timestamp,
                                      const QVariant &avatar_config = QVariant());
    Q_INVOKABLE void append_opp_bubble(const QString &username, const QString &message, const QString &timestamp,
                                       const QVariant &avatar_config = QVariant());
    Q_INVOKABLE void append_emote_bubble(bool is_me, const QString &username, const QVariant &icon,
                                         const QVariant &avatar_config = QVariant());
    // The Send button, the input's submit and a quick phrase.
    Q_INVOKABLE void submit(const QString &input_text);
    Q_INVOKABLE void send_text(const QString &text);
    Q_INVOKABLE void choose_emote(const QString &emote_id);
    // An incoming CHAT_MESSAGE record.
    void on_message_received(const QJsonObject &msg);

    static QString time_stamp();
    QObject *bubbles() const;
    QObject *emotes() const;
    bool emotes_available() const { return _emotes_available; }
    bool empty() const;

signals:
    void emote_requested(const QString &emote_id);
    void emotes_available_changed();
    void log_changed();
    void open_changed();
    // The input is to be cleared (after a send) or focused (the empty state).
    void clear_input();
    void focus_input();

protected:
    void _ready() override;

private:
    void append(bool is_me, const QString &username, const QString &message, const QUrl &emote,
                const QVariant &avatar_config);
    QString avatar_for(bool is_me, const QString &name) const;
    void bind_chat();
    void add_preview_bubbles();

    ChatBubbleModel *_bubbles;
    EmoteListModel *_emotes;
    bool _emotes_available = false;
    AvatarSource _avatar_source;
    QPointer<ChatNetService> _chat;
    QMetaObject::Connection _chat_conn;
};
