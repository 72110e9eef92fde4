#pragma once

#include "screens/screen_base.h"

#include <QJsonObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>

class Callable;

// The offer to rejoin an unfinished game (scene "scenes/shared/restore_game_dialog"),
// opened by the dialog manager for the game manager: the game, both players, the score,
// what is at stake and the turn's time left, with Join and Resign. The first choice runs
// its callback and the dialog fades out; the back key leaves it open.
class RestoreGameDialog : public ScreenBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(RestoreGameDialogBase)
    Q_PROPERTY(QVariant texts READ texts CONSTANT)
    Q_PROPERTY(QString game_name READ game_name NOTIFY configured)
    Q_PROPERTY(QUrl game_icon READ game_icon NOTIFY configured)
    Q_PROPERTY(QString opponent_name READ opponent_name NOTIFY configured)
    Q_PROPERTY(QString opponent_level READ opponent_level NOTIFY configured)
    Q_PROPERTY(QString opponent_look READ opponent_look NOTIFY configured)
    Q_PROPERTY(QString my_name READ my_name NOTIFY configured)
    Q_PROPERTY(QString my_level READ my_level NOTIFY configured)
    Q_PROPERTY(QString my_look READ my_look NOTIFY configured)
    // 1 or 2: the local player's seat, so each score stands beside its player.
    Q_PROPERTY(int local_seat READ local_seat NOTIFY configured)
    Q_PROPERTY(QString player1_score READ player1_score NOTIFY configured)
    Q_PROPERTY(QString player2_score READ player2_score NOTIFY configured)
    Q_PROPERTY(bool has_coins READ has_coins NOTIFY configured)
    Q_PROPERTY(QString coin_win READ coin_win NOTIFY configured)
    Q_PROPERTY(QString coin_lose READ coin_lose NOTIFY configured)
    Q_PROPERTY(QString cups_win READ cups_win NOTIFY configured)
    Q_PROPERTY(QString cups_lose READ cups_lose NOTIFY configured)
    Q_PROPERTY(bool timer_shown READ timer_shown NOTIFY configured)
    Q_PROPERTY(QString timer_text READ timer_text NOTIFY configured)
    Q_PROPERTY(bool decided READ decided NOTIFY decided_changed)

public:
    static constexpr double FADE_SEC = 0.15;

    explicit RestoreGameDialog(QQuickItem *parent = nullptr);

    // {"win_coins", "lose_coins", "win_cups", "lose_cups", "has_coins"} of a prompt.
    static QJsonObject stake_of(const QJsonObject &prompt);
    // "0", or "+" / "-" and the magnitude grouped by three.
    static QString signed_text(qint64 magnitude, bool gain);

    // (prompt, on_join, on_resign), as the dialog manager passes them.
    void configure(const QVariantList &args) override;
    void configure_prompt(const QJsonObject &prompt, Callable *on_join, Callable *on_resign);
    bool handle_back() override;

    Q_INVOKABLE void press_join();
    Q_INVOKABLE void press_resign();

    QVariant texts() const;
    QString game_name() const { return _game_name; }
    QUrl game_icon() const { return _game_icon; }
    QString opponent_name() const { return _opponent_name; }
    QString opponent_level() const { return _opponent_level; }
    QString opponent_look() const { return _opponent_look; }
    QString my_name() const { return _my_name; }
    QString my_level() const { return _my_level; }
    QString my_look() const { return _my_look; }
    int local_seat() const { return _local_seat; }
    QString player1_score() const { return _score1; }
    QString player2_score() const { return _score2; }
    bool has_coins() const { return _has_coins; }
    QString coin_win() const { return _coin_win; }
    QString coin_lose() const { return _coin_lose; }
    QString cups_win() const { return _cups_win; }
    QString cups_lose() const { return _cups_lose; }
    bool timer_shown() const { return !_timer.isEmpty(); }
    QString timer_text() const { return _timer; }
    bool decided() const { return _decided; }

signals:
    void configured();
    void decided_changed();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void choose(bool join);

    QPointer<Callable> _on_join;
    QPointer<Callable> _on_resign;
    bool _decided = false;
    QString _game_name;
    QUrl _game_icon;
    QString _opponent_name;
    QString _opponent_level;
    QString _opponent_look;
    QString _my_name;
    QString _my_level;
    QString _my_look;
    int _local_seat = 1;
    QString _score1 = QStringLiteral("0");
    QString _score2 = QStringLiteral("0");
    bool _has_coins = false;
    QString _coin_win, _coin_lose, _cups_win, _cups_lose;
    QString _timer;
};
