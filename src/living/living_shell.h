#pragma once

#include "match/dice_throw/throw_geometry.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <functional>

class DiceThrowBase;
class LivingBoard;

// What stands between a living board and the match it is shown in. Each living controller
// makes one and hands it the board before the board is ready: the shell sets the board up
// for the match (reduced motion, the thrown dice, bead skins, arena, pickup icon, the
// banter's manners), plays the board's cues as sounds, dresses the seats, locks the board
// while an intent is out (reopening it when no answer comes), lets the controllers wait for
// the board to finish showing before prompts, notices and the result, ends the match on the
// board, and throws the match's dice into the board's landing rectangles.
class LivingShell : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the living controllers")

public:
    static constexpr double ANSWER_SEC = 3.0;
    static constexpr double SHOWN_SEC = 4.0;
    static constexpr double RESULT_SEC = 6.0;
    static constexpr int THROW_TRIES = 24;
    static inline const QStringList COLORS{QStringLiteral("red"), QStringLiteral("blue"), QStringLiteral("yellow"),
                                          QStringLiteral("green")};
    // Cue -> sound event; every other cue is silent.
    static const QMap<QString, QString> &SOUNDS();

    explicit LivingShell(QObject *parent = nullptr);
    ~LivingShell() override;

    void prepare(LivingBoard *board, const QString &game_id);
    void dress(const QString &seat, const QString &avatar);
    void refresh_pickup_icon();
    void flare(bool big);
    void size_dice(DiceThrowBase *dice, int n);
    // side: a QQuickItem (its centre on screen), a QPointF (screen) or nothing. An empty plan
    // means no throw was made.
    ThrowPlan throw_dice(DiceThrowBase *dice, const QList<int> &values, const QRectF &land, const QVariant &side = {},
                         const QString &theme = QString(), bool at_rest = false);
    void sent();
    void refused();
    // Runs `then` once the board is settled (at most SHOWN_SEC later); a newer request
    // replaces one still waiting, which is then never called.
    void when_shown(std::function<void()> then);
    QCoro::Task<bool> all_shown(double max_sec = SHOWN_SEC);
    QCoro::Task<bool> conclude(bool local_won, double spent = 0.0);
    QString sound_of(const QString &what, const QString &seat = QString()) const;

    LivingBoard *board() const { return _board; }
    QString game() const { return _game; }
    QMap<QString, QString> skins() const { return _skins; }
    QMap<QString, QString> sounds() const { return _sounds; }
    double answer_left() const { return _answer; }
    bool waiting() const { return bool(_then); }
    // The plans the last throw tried (tests see the search).
    int last_tries() const { return _tries; }

signals:
    // The board was unlocked because the intent was refused or no answer came in time.
    void reopened();

private:
    void on_cue(const QString &what);
    void frame(double dt);
    void set_manners();
    bool in_tree() const;

    QPointer<LivingBoard> _board;
    QString _game;
    QMap<QString, QString> _skins;
    QMap<QString, QString> _sounds = SOUNDS();
    double _answer = 0;
    std::function<void()> _then;
    double _then_left = 0;
    int _tries = 0;
    quint64 _tick_id = 0;
};
