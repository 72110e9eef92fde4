// Precompiled once per library and per test folder: the Qt and QCoro headers that nearly
// every file of ours includes. __has_include keeps each group to the modules its target
// links (their include folders are on its path only then).
#pragma once

#include <QDebug>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#if __has_include(<QColor>)
#include <QColor>
#include <QImage>
#endif

#if __has_include(<QQmlEngine>)
#include <QJSValue>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQml/qqmlprivate.h>
#include <QtQml/qqmlregistration.h>
#endif

#if __has_include(<QQuickItem>)
#include <QQuickItem>
#include <QQuickWindow>
#endif

#if __has_include(<qcoro/qcorotask.h>)
#include <qcoro/qcorotask.h>
#endif

#if __has_include(<QTest>)
#include <QSignalSpy>
#include <QTest>
#endif
