/*
 * Holds the state the leaderboard scene reads and the calls its buttons make. Bindings refresh in
 * groups: one signal covers the board, its podium and its messages, a second covers the player's
 * own rank, and the podium's opacity has a third. Some properties are computed from stored fields
 * when read, so a change to such a field shows up in QML only after the group's signal. Loading
 * and row filling are declared as coroutines, so their results can arrive after the call that
 * started them has returned.
 */
#pragma once

#include "screens/pooled_record_model.h"
#include "screens/screen_base.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariantList>

#include <QCoro/QCoroTask>

// The header holds it only through a QPointer, so this declaration is enough here. Code that calls
// into the tween needs its full definition.
class Tween;

// The leaderboard screen (scene "scenes/leaderboard/leaderboard"): the top list of one
// game × metric with places 1 to 3 on a podium, the rest as pooled rows filled a few a
// frame, and the player's own rank. Boards come from the leaderboard module's cache at
// once where it can; what is missing or stale is fetched, and the neighbouring boards are
// prefetched one after another.
class LeaderboardScreen : public ScreenBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LeaderboardScreenBase)
    Q_PROPERTY(QVariant texts READ texts CONSTANT)
    Q_PROPERTY(QObject *rows READ rows CONSTANT)
    Q_PROPERTY(QString game READ game NOTIFY board_changed)
    Q_PROPERTY(QString metric READ metric NOTIFY board_changed)
    Q_PROPERTY(int board_state READ board_state NOTIFY board_changed)
    Q_PROPERTY(bool waiting_visible READ waiting_visible NOTIFY board_changed)
    Q_PROPERTY(QVariantList podium READ podium NOTIFY board_changed)
    Q_PROPERTY(double podium_opacity READ podium_opacity WRITE set_podium_opacity NOTIFY podium_opacity_changed)
    Q_PROPERTY(QUrl message_icon READ message_icon NOTIFY board_changed)
    Q_PROPERTY(QString message_title READ message_title NOTIFY board_changed)
    Q_PROPERTY(QString message_body READ message_body NOTIFY board_changed)
    Q_PROPERTY(bool retry_visible READ retry_visible NOTIFY board_changed)
    Q_PROPERTY(QVariant me_row READ me_row NOTIFY me_changed)
    Q_PROPERTY(bool me_row_visible READ me_row_visible NOTIFY me_changed)
    Q_PROPERTY(QString me_note READ me_note NOTIFY me_changed)
    Q_PROPERTY(QUrl refresh_icon READ refresh_icon CONSTANT)

public:
    // The numbers reach QML through the int property board_state, so they are part of the scene's
    // interface and not free to be reordered.
    enum BoardState { LOADING = 0, BOARD = 1, EMPTY = 2, FAILED = 3 };
    Q_ENUM(BoardState)

    static inline const QStringList GAMES{QStringLiteral("backgammon"), QStringLiteral("ludo"), QStringLiteral("snakeLadder")};
    static inline const QString CUPS = QStringLiteral("cups");
    static inline const QString WINS = QStringLiteral("games_won");
    static inline const QString PLAYED = QStringLiteral("games_played");
    // Copies the three strings above when it is initialised, so they have to stay declared before
    // it.
    static inline const QStringList METRICS{CUPS, WINS, PLAYED};
    static inline const QStringList ICONS{QStringLiteral("assets/ui/b/icons/icon_cup_small.png"),
                                          QStringLiteral("assets/ui/b/icons/icon_medal_gold.png"),
                                          QStringLiteral("assets/ui/b/icons/icon_die.png")};
    static constexpr int ROWS_AT_ONCE = 6;
    static constexpr int ROWS_PER_FRAME = 3;
    static constexpr int PLACEHOLDERS = 4;
    static constexpr double PLACEHOLDER_HEIGHT = 108.0;
    // A top list holds at most this many; more from the service is not shown.
    static constexpr int MAX_ENTRIES = 50;

    explicit LeaderboardScreen(QQuickItem *parent = nullptr);

    static QString stat_name(const QString &game, const QString &metric);
    // The six neighbours to prefetch: the game's metrics, then each game with the metric.
    static QStringList neighbours(const QString &game, const QString &metric);

    bool handle_back() override;
    void refresh() override { press_refresh(); }

    Q_INVOKABLE void press_close();
    Q_INVOKABLE void press_refresh();
    Q_INVOKABLE void press_metric(const QString &metric);
    Q_INVOKABLE void press_game(const QString &game);
    Q_INVOKABLE void press_roadmap();

    QVariant texts() const;
    // The property is CONSTANT, so QML does not watch for a different model. The same object has
    // to serve for the screen's whole life, and changes have to go through its contents.
    QObject *rows() const { return _rows; }
    PooledRecordModel *rows_model() const { return _rows; }
    QString game() const { return _game; }
    QString metric() const { return _metric; }
    // Worked out from the current game and metric on each call, while shown_key() returns a stored
    // value, so the two can differ.
    QString current_stat() const { return stat_name(_game, _metric); }
    QString shown_key() const { return _shown_key; }
    quint64 fill_id() const { return _fill_id; }
    int board_state() const { return _state; }
    // True up to and including three entries: 3 shows the hint, 4 hides it. States other than
    // BOARD hide it whatever the count.
    bool waiting_visible() const { return _state == BOARD && _entries <= 3; }
    QVariantList podium() const { return _podium; }
    bool podium_loading() const { return _podium_loading; }
    double podium_opacity() const { return _podium_opacity; }
    void set_podium_opacity(double v);
    QUrl message_icon() const { return _message_icon; }
    QString message_title() const { return _message_title; }
    QString message_body() const { return _message_body; }
    bool retry_visible() const { return _state == FAILED; }
    QVariant me_row() const { return _me_row; }
    // The row and the note exclude each other: a non-empty note hides the row, and clearing the
    // note brings it back.
    bool me_row_visible() const { return _me_note.isEmpty(); }
    QString me_note() const { return _me_note; }
    QUrl refresh_icon() const;
    QUrl score_icon() const;
    // Rows of the board now shown (the pooled rows beyond it are hidden).
    int shown_rows() const;

signals:
    // Notifies game, metric, state, podium, message and the computed waiting_visible and
    // retry_visible together. A change to _state or _entries has to be followed by it, because the
    // computed values have no signal of their own.
    void board_changed();
    void me_changed();
    void podium_opacity_changed();
    void scroll_to_top();

protected:
    void _ready() override;

private:
    void open_board();
    void show_loading();
    void show_top(const QJsonArray &entries);
    void show_message_state(int state);
    void show_me(const QJsonValue &entry);
    void show_note(const QString &note);
    void set_podium(const QJsonArray &entries);
    void set_podium_loading(bool on);
    void show_debug_board();
    // The coroutines take their arguments by value, because a reference could outlive the caller's
    // object once the coroutine suspends. The member pointer is not kept alive that way: code
    // after a suspension still needs the screen to exist.
    QCoro::Task<> fetch(QString key);
    QCoro::Task<> prefetch();
    QCoro::Task<> fill_rows(QJsonArray entries);

    // Has no default value, so the constructor has to set it before the scene can read rows.
    PooledRecordModel *_rows;
    QString _game = GAMES.first();
    QString _metric = CUPS;
    QString _shown_key;
    quint64 _fill_id = 0;
    int _state = LOADING;
    int _entries = 0;
    QVariantList _podium;
    bool _podium_loading = false;
    double _podium_opacity = 1.0;
    // Turns null by itself when the tween is destroyed, so it has to be tested before use.
    QPointer<Tween> _podium_pulse;
    QUrl _message_icon;
    QString _message_title;
    QString _message_body;
    QVariant _me_row;
    QString _me_note;
};
