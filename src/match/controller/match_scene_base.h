#pragma once

#include "core/services/match_session.h"
#include "match/controller/match_controller_base.h"

// The match controller of scenes driven by the backgammon match session: the session is
// attached to the scene's game view from the ready hook to the exit hook.
class MatchSceneBase : public MatchControllerBase
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit MatchSceneBase(QQuickItem *parent = nullptr);

    void _on_match_ready() override;
    void _on_match_exit() override;
    // The node that shows the backgammon game and emits its intents. The default logs
    // an error and gives none (nothing is attached).
    virtual BackgammonView *_resolve_game_view();

protected:
    QPointer<MatchSession> _session;
    QPointer<QObject> _view;
};
