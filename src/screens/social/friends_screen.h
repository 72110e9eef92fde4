/*
 * Holds the state that the friends scene binds to and declares the presses the scene can send
 * back. Properties that can change share one notify signal, shown_changed, so a single emission
 * after a batch of field changes makes QML read all of them again. Two separate choices decide
 * what is seen: _mode picks friends or search results, and _view picks rows, the no-friends state
 * or a message. The getters return stored fields or derive a visibility from them, so a new state
 * is set in the fields first and announced afterwards. Loading, searching, refreshing and adding
 * are coroutines, so the screen stays responsive while they wait.
 */
#pragma once

#include "screens/pooled_record_model.h"
#include "screens/screen_base.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QUrl>

#include <QCoro/QCoroTask>

// A forward declaration is enough because the header just holds a QPointer to the type; code that
// calls the service needs its full header.
class PresenceNetService;

// The friends screen (scene "scenes/friends/friends"): the friends list with leagues and
// presence, the player search, adding a friend, the invite link and the player's own
// name, and the way to invite a friend to a staked game. Rows are FriendItems over `rows`.
class FriendsScreen : public ScreenBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(FriendsScreenBase)
    Q_PROPERTY(QVariant texts READ texts CONSTANT)
    Q_PROPERTY(QObject *rows READ rows CONSTANT)
    Q_PROPERTY(int mode READ mode NOTIFY shown_changed)
    Q_PROPERTY(int friends_view READ friends_view NOTIFY shown_changed)
    Q_PROPERTY(bool loading READ loading NOTIFY shown_changed)
    Q_PROPERTY(QString list_header READ list_header NOTIFY shown_changed)
    Q_PROPERTY(bool list_header_visible READ list_header_visible NOTIFY shown_changed)
    Q_PROPERTY(bool results_header_visible READ results_header_visible NOTIFY shown_changed)
    Q_PROPERTY(QString results_count_text READ results_count_text NOTIFY shown_changed)
    Q_PROPERTY(bool ways_visible READ ways_visible NOTIFY shown_changed)
    Q_PROPERTY(bool invite_link_visible READ invite_link_visible NOTIFY shown_changed)
    Q_PROPERTY(QString my_name READ my_name NOTIFY shown_changed)
    Q_PROPERTY(bool name_card_visible READ name_card_visible NOTIFY shown_changed)
    Q_PROPERTY(QUrl message_icon READ message_icon NOTIFY shown_changed)
    Q_PROPERTY(QString message_title READ message_title NOTIFY shown_changed)
    Q_PROPERTY(QString message_body READ message_body NOTIFY shown_changed)
    Q_PROPERTY(bool retry_visible READ retry_visible NOTIFY shown_changed)
    Q_PROPERTY(bool search_enabled READ search_enabled NOTIFY shown_changed)
    Q_PROPERTY(QUrl refresh_icon READ refresh_icon CONSTANT)
    Q_PROPERTY(QUrl search_icon READ search_icon CONSTANT)

public:
    // QML receives the mode as a plain int and compares it with these values.
    enum ListMode { FRIENDS = 0, SEARCH = 1 };
    Q_ENUM(ListMode)
    enum View { LIST = 0, NO_FRIENDS = 1, MESSAGE = 2 };
    Q_ENUM(View)

    static constexpr int PLACEHOLDERS = 4;
    static constexpr double PLACEHOLDER_HEIGHT = 128.0;
    // The text SEARCH_TOO_SHORT has this number written into it, so the two must change together.
    static constexpr int MIN_QUERY = 2;
    static inline const QString LINK_SETTING = QStringLiteral("registerLinkUrl");
    // The built-in invite link, on our registration host (allowed for the link check).
    static inline const QString REGISTER_HOST = QStringLiteral("torva.app");
    // The host is written out again here, so a new host means changing both this line and
    // REGISTER_HOST. The two names in braces are the places that invite_link() fills in.
    static inline const QString REGISTER_TEMPLATE = QStringLiteral("https://torva.app/register/{titleId}/{playfabId}");

    explicit FriendsScreen(QQuickItem *parent = nullptr);
    ~FriendsScreen() override;

    // The invite link for these app settings and this player: the template filled in and
    // checked like any outside address; empty (and logged) when refused.
    static QString invite_link(const QJsonObject &app_settings, const QString &account_id);
    // The invite dialog's message.
    static QString invite_message(const QString &link, const QString &username, const QString &email);
    // The presence status line of these counts (pending / held as the service says).
    static QString status_line(int rows, int online, int hidden, bool has_service, bool pending, bool held);

    bool handle_back() override;
    // A refresh asked for through the base class takes the same path as the retry button.
    void refresh() override { press_retry(); }

    Q_INVOKABLE void press_close();
    // The scene hands over the text of its search field because this class keeps no copy of it.
    Q_INVOKABLE void press_refresh(const QString &search_text);
    Q_INVOKABLE void press_retry();
    Q_INVOKABLE void press_search(const QString &text);
    Q_INVOKABLE void press_back_to_friends();
    Q_INVOKABLE void press_invite_link();
    Q_INVOKABLE void press_copy_name();
    Q_INVOKABLE void press_invite(int row);
    Q_INVOKABLE void press_add(int row);

    QVariant texts() const;
    QObject *rows() const { return _rows; }
    // The same object as rows(), typed for C++ callers; QML gets it as a plain QObject.
    PooledRecordModel *rows_model() const { return _rows; }
    int mode() const { return _mode; }
    int friends_view() const { return _view; }
    bool loading() const { return _loading; }
    QString list_header() const { return _list_header; }
    // Needs both conditions: in search mode the view can still be LIST, and then the results
    // header stands in its place.
    bool list_header_visible() const { return _view == LIST && _mode == FRIENDS; }
    bool results_header_visible() const { return _mode == SEARCH; }
    QString results_count_text() const { return _results_count; }
    bool ways_visible() const { return _ways; }
    // Exact opposite of ways_visible(), so one of the two is shown at any time.
    bool invite_link_visible() const { return !_ways; }
    QString my_name() const { return _my_name; }
    bool name_card_visible() const { return !_my_name.isEmpty(); }
    QUrl message_icon() const { return _message_icon; }
    QString message_title() const { return _message_title; }
    QString message_body() const { return _message_body; }
    bool retry_visible() const { return _retry; }
    // Depends on a count, not a flag: with two searches running, the end of the first leaves 1 and
    // the search stays disabled until the second ends too.
    bool search_enabled() const { return _searches_running == 0; }
    // Not a property, so QML cannot bind to it.
    bool refreshing() const { return _refreshing; }
    QUrl refresh_icon() const;
    QUrl search_icon() const;

signals:
    void shown_changed();
    // The scene empties its search field / lets go of its focus.
    void search_cleared();
    void search_started();

protected:
    void _ready() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void attach();
    void detach();
    QCoro::Task<> load();
    void on_friends_changed(const QJsonArray &friends);
    void render_friends(const QJsonArray &friends);
    void fill_rows(const QJsonArray &records, bool badge, bool drop_blocked);
    void set_view(View view, bool ways = false);
    void show_message_state(const QUrl &icon, const QString &title, const QString &body, bool retry);
    void refresh_presence();
    void update_presence();
    void back_to_friends();
    void show_debug_list();
    // The query is taken by value because a coroutine copies its parameters into its frame; a
    // reference could dangle after the first co_await. The same holds for the id in add().
    QCoro::Task<> search(QString query);
    QCoro::Task<> refresh_list();
    QCoro::Task<> add(QString id);

    // Has no default value, so the constructor must set it. The rows property is CONSTANT, so the
    // pointer must stay the same afterwards.
    PooledRecordModel *_rows;
    int _mode = FRIENDS;
    View _view = LIST;
    bool _loading = false;
    bool _refreshing = false;
    bool _ways = false;
    bool _retry = false;
    int _searches_running = 0;
    quint64 _search_serial = 0;
    QString _list_header;
    QString _results_count;
    QString _my_name;
    QUrl _message_icon;
    QString _message_title;
    QString _message_body;
    // Turns null by itself when the service is destroyed, so test it before each use, and again
    // after a co_await.
    QPointer<PresenceNetService> _presence;
    // Keeping the handle allows this one connection to be dropped without touching others between
    // the same objects.
    QMetaObject::Connection _presence_connection;
    QMetaObject::Connection _friends_connection;
};
