#pragma once

// Shared by the widget tests: set-up, and a part by name. The window is the support
// fixture's.

#include "shared/ui/ui_fonts.h"
#include "shared/ui/ui_layers.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace UiTest {

inline void init()
{
    TestLoop::init_test_env();
    UiFonts::load();
}

template <typename T> T *part(QQuickItem *root, const char *name)
{
    return root ? root->findChild<T *>(QLatin1String(name)) : nullptr;
}

} // namespace UiTest
