/*
 * Gives QML the existing game manager under C++ ownership, so the engine never deletes it;
 * create() returns null with a warning if there is none.
 */
#include "singletons/game_manager.h"

#include <QQmlEngine>

GameManager *GameManager::start(QObject *parent)
{
    return new GameManager(parent);
}

GameManager *GameManager::create(QQmlEngine *, QJSEngine *)
{
    GameManager *gm = Instance();
    if (!gm)
        qWarning("GameManager: QML asked for the game manager before start-up made it");
    else
        QQmlEngine::setObjectOwnership(gm, QQmlEngine::CppOwnership);
    return gm;
}
