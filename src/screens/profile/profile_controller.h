#pragma once

#include "match/overlays/league_frame.h"
#include "screens/screen_base.h"
#include "shared/catalog/avatar_display.h"
#include "shared/ui/record_list_model.h"
#include "shared/ui/tabbed_list_panel.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QUrl>

// The profile screen (routes::PROFILE): the signed-in player's identity, account tag,
// e-mail and its verification through the code dialog, the avatar, the best league line
// and seven statistic tiles for the game of the tab strip; the display-name, e-mail and
// username-and-password prompts; the ways home, to registration and to the avatar editor.
class ProfileController : public ScreenBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ProfileScreenBase)
    Q_PROPERTY(QVariant texts READ texts CONSTANT)
    Q_PROPERTY(GameTabStrip *game_tabs READ game_tabs WRITE set_game_tabs NOTIFY parts_changed)
    Q_PROPERTY(LeagueFrame *league_frame READ league_frame WRITE set_league_frame NOTIFY parts_changed)
    Q_PROPERTY(AvatarDisplay *avatar_display READ avatar_display WRITE set_avatar_display NOTIFY parts_changed)
    Q_PROPERTY(QString username_text READ username_text NOTIFY identity_changed)
    Q_PROPERTY(QString display_name_text READ display_name_text NOTIFY identity_changed)
    Q_PROPERTY(QString tag_text READ tag_text NOTIFY identity_changed)
    Q_PROPERTY(QString email_text READ email_text NOTIFY identity_changed)
    Q_PROPERTY(bool verified_badge_visible READ verified_badge_visible NOTIFY identity_changed)
    Q_PROPERTY(bool verify_button_visible READ verify_button_visible NOTIFY identity_changed)
    Q_PROPERTY(bool complete_registration_visible READ complete_registration_visible NOTIFY identity_changed)
    Q_PROPERTY(bool email_busy READ email_busy NOTIFY email_busy_changed)
    Q_PROPERTY(QString selected_game READ selected_game NOTIFY tiles_changed)
    // The seven tiles of the chosen game: {tile_title, tile_value, tile_icon}.
    Q_PROPERTY(RecordListModel *tiles READ tiles CONSTANT)
    Q_PROPERTY(bool league_visible READ league_visible NOTIFY league_changed)
    Q_PROPERTY(QUrl league_medal READ league_medal NOTIFY league_changed)
    Q_PROPERTY(QString league_label READ league_label NOTIFY league_changed)
    Q_PROPERTY(QString league_cups READ league_cups NOTIFY league_changed)

public:
    struct StatRow
    {
        QString base;
        QString title;
        QString icon;
    };
    static const QList<StatRow> &STAT_ROWS();
    struct GameTab
    {
        QString key;
        QString icon;
    };
    static const QList<GameTab> &GAME_TABS();

    explicit ProfileController(QQuickItem *parent = nullptr);
    ~ProfileController() override;

    // "#" and the first eight characters of the id, lower-cased; "#------" for none.
    static QString account_tag(const QString &account_id);
    // The value of game_base in a statistics list; 0 when absent, not a record or not a number.
    static qint64 stat_value(const QJsonArray &stats, const QString &game, const QString &base);
    // The display name shown: the display name, else the user name, else "میهمان".
    static QString shown_name(const QString &display_name, const QString &username);

    QVariant texts() const;
    GameTabStrip *game_tabs() const { return _tabs; }
    void set_game_tabs(GameTabStrip *t);
    LeagueFrame *league_frame() const { return _frame; }
    void set_league_frame(LeagueFrame *f);
    AvatarDisplay *avatar_display() const { return _avatar; }
    void set_avatar_display(AvatarDisplay *a);
    QString username_text() const;
    QString display_name_text() const;
    QString tag_text() const;
    QString email_text() const;
    bool verified_badge_visible() const;
    bool verify_button_visible() const;
    bool complete_registration_visible() const;
    bool email_busy() const { return _email_busy; }
    QString selected_game() const { return _selected_game; }
    RecordListModel *tiles() const { return _tiles; }
    bool league_visible() const { return _league_visible; }
    QUrl league_medal() const { return _league_medal; }
    QString league_label() const { return _league_label; }
    QString league_cups() const { return _league_cups; }
    QQuickItem *code_dialog() const { return _code_dialog; }

    Q_INVOKABLE void select_game(const QString &key);
    Q_INVOKABLE void close_pressed();
    Q_INVOKABLE void complete_registration_pressed();
    Q_INVOKABLE void avatar_pressed();
    Q_INVOKABLE void display_name_pressed();
    Q_INVOKABLE void email_edit_pressed();
    Q_INVOKABLE void email_verify_pressed();
    Q_INVOKABLE void username_pressed();
    bool handle_back() override;

    // The code dialog's callbacks for a request to `email` ("" is the e-mail on record).
    QCoro::Task<QVariant> on_verify(QString code);
    QCoro::Task<QVariant> on_resend(QString email);

signals:
    void parts_changed();
    void identity_changed();
    void email_busy_changed();
    void tiles_changed();
    void league_changed();
    // A flow of this screen ended (tests wait on it).
    void flow_finished(const QString &name);

protected:
    void _ready() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    QCoro::Task<> load();
    QCoro::Task<> refresh_identity();
    QCoro::Task<> request_code(QString email);
    QCoro::Task<> change_display_name(QString name);
    QCoro::Task<> register_account(QString username, QString password, QString email);
    void open_email_prompt(const QString &initial);
    void email_entered(const QString &text);
    void open_password_prompt(const QString &username);
    void open_register_email_prompt(const QString &username, const QString &password);
    void build_tiles();
    void fill_tiles();
    void show_league();
    void apply_avatar();
    void take_stats();
    void on_player_state_changed();
    void set_email_busy(bool on);
    void render_identity() { emit identity_changed(); }
    QString target_email(const QJsonObject &answer, const QString &requested) const;

    QPointer<GameTabStrip> _tabs;
    QPointer<LeagueFrame> _frame;
    QPointer<AvatarDisplay> _avatar;
    RecordListModel *_tiles = nullptr;
    QString _selected_game;
    QJsonArray _latest_stats;
    bool _stats_known = false;
    QPointer<QQuickItem> _code_dialog;
    bool _email_busy = false;
    bool _refresh_queued = false;
    bool _league_visible = false;
    QUrl _league_medal;
    QString _league_label;
    QString _league_cups;
    QMetaObject::Connection _player_state_link;
};
