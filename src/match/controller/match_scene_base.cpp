/*
 * Binds the game manager's match session to the scene's view after the base ready hook has run,
 * and detaches it before the base exit hook runs.
 */
#include "match/controller/match_scene_base.h"

#include "core/log.h"
#include "core/services/match_session.h"
#include "singletons/game_manager.h"

MatchSceneBase::MatchSceneBase(QQuickItem *parent) : MatchControllerBase(parent) {}

void MatchSceneBase::_on_match_ready()
{
    MatchControllerBase::_on_match_ready();
    GameManager *gm = GameManager::Instance();
    _session = gm ? gm->Match : nullptr;
    BackgammonView *view = _resolve_game_view();
    _view = view ? view->view_object() : nullptr;
    // Without a game manager, a session or a view nothing is attached, and the exit hook checks
    // the session alone.
    if (_session && _view)
        _session->attach(view);
}

void MatchSceneBase::_on_match_exit()
{
    if (_session)
        _session->detach();
    MatchControllerBase::_on_match_exit();
}

BackgammonView *MatchSceneBase::_resolve_game_view()
{
    Log::error(QStringLiteral("MatchSceneBase._resolve_game_view() not overridden"));
    return nullptr;
}
