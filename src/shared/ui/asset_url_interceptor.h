#pragma once

#include <QQmlAbstractUrlInterceptor>

class QQmlEngine;

// Sends the packaged data URLs QML loads ("qrc:/assets/..." pictures, sounds, video,
// JSON) through the asset resolver, so an installed pack or mirror copy is what the
// scene shows. Scenes, scripts, module files and shaders always load packaged.
class AssetUrlInterceptor : public QQmlAbstractUrlInterceptor
{
public:
    QUrl intercept(const QUrl &url, DataType type) override;

    // Adds the interceptor to the engine, before it loads anything.
    static void install(QQmlEngine *engine);
    // True for the URLs that are code, never redirected.
    static bool is_code(const QUrl &url);
};
