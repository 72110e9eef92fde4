/*
 * Offers the static lookups to QML as a singleton: url() forwards to icon() and tex() to
 * texture(), so C++ and QML get the same URL for a name.
 */
#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The kit's packaged icons ("assets/ui/b/icons/icon_<name>.png") and textures
// ("assets/theme/b/tex/<name>.png").
class UiIcons : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit UiIcons(QObject *parent = nullptr) : QObject(parent) {}
    static QUrl icon(const QString &name);
    static QUrl texture(const QString &name);
    Q_INVOKABLE QUrl url(const QString &name) const { return icon(name); }
    Q_INVOKABLE QUrl tex(const QString &name) const { return texture(name); }
};
