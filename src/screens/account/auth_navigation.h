#pragma once

#include <QCoro/QCoroTask>
#include <QObject>

// The one step from a successful sign-in to the home screen: through the scene router,
// whose prepare step (behind the veil, while the sign-in screen leaves) runs the version
// check and starts mirroring the manifest's art without waiting for it; the update
// prompts come only once home has arrived.
class AuthNavigation
{
public:
    // `from`: the asking panel; `silent`: the brief change of a resumed sign-in. True when
    // the home screen arrived and is current.
    static QCoro::Task<bool> to_home(QObject *from, bool silent = false);
};
