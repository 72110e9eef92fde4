#pragma once

#include "game/backgammon/backgammon_match_controller.h"

#include <QUrl>
#include <qcoro/qcorotask.h>

class BackgammonGameLivingController;
class BgLiving;

// The root of the living backgammon match scene: the classic match controller with the
// living board. It hands the match session to the game view, cleans every state as the
// view does, passes the landed dice to the board, flares the board's plate on a settle,
// and ends the game only once the dice are down and the board has shown its last change.
class BackgammonMatchLivingController : public BackgammonMatchController
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BackgammonMatchLivingControllerBase)

public:
    static constexpr double DICE_DOWN_SEC = 2.2;
    static inline const QUrl SCENE_URL =
        QUrl(QStringLiteral("qrc:/qt/qml/Torva/Living/Backgammon/BackgammonMatchLiving.qml"));

    explicit BackgammonMatchLivingController(QQuickItem *parent = nullptr);

    // Adds the scene to the scene registry (once, at start).
    static void install();

    void _on_match_ready() override;
    void _on_state_changed(const QJsonObject &state) override;
    QQuickItem *_dice_hud(QQuickItem *board) override;
    void _on_dice_landed(const QVariantMap &info) override;
    QRectF _dice_landing_rect(const QList<int> &values) override;
    void _flare_arena(bool big) override;
    void _on_gem_action_failed(const QString &code, const QString &message) override;
    void _on_game_concluded(const QJsonObject &msg) override;

    BackgammonGameLivingController *living_inner() const;
    BgLiving *board() const;
    // The end of the game ran to the result flow (tests wait for it).
    bool result_started() const { return _result_started; }

protected:
    QQuickItem *_dice_board() const override;
    void _size_dice() override;

private:
    QCoro::Task<> _conclude(QJsonObject msg);
    void _close_panels();

    bool _result_started = false;
};
