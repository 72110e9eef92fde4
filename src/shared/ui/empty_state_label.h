#pragma once

#include <QQuickItem>
#include <QString>

// The label an empty list shows, made by code into a list's container.
class EmptyStateLabel
{
public:
    static inline const QString DEFAULT_TEXT = QStringLiteral("نتیجه‌ای یافت نشد");
    static constexpr int MIN_HEIGHT = 120;
    static constexpr int FONT_SIZE = 36;

    // A new label inside `parent` (which must belong to a QML engine); nullptr otherwise.
    static QQuickItem *create(QQuickItem *parent, const QString &text = DEFAULT_TEXT);
};
