#pragma once

// A game manager signed in on a window that shows a stand-in home screen, with the dialogs
// started: where the match tests that come through a real sign-in begin. Header only.

#include "gm_fixture.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/navigation/scene_router.h"
#include "support/window_fixture.h"

inline bool sign_in_at_home(GmFixture &f, WindowFixture &w)
{
    w.add_scene(QStringLiteral("scenes/home/home"), "import QtQuick\nItem { objectName: \"HomeScreen\" }");
    if (!DialogManager::start(w.window) || !SceneRouter::change_scene(w.window.data(), QStringLiteral("scenes/home/home")))
        return false;
    f.gm->set_window(w.window.data());
    f.sign_in();
    return f.until_authenticated() && !f.gm->MyAccountId.isEmpty();
}
