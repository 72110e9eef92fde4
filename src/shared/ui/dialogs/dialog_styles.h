#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Maps a button's style word to one of four roles and gives each role its look.
class DialogStyles : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    struct Look
    {
        QString normal;   // box style names under assets/theme/b/styles/
        QString pressed;
        QString disabled;
        QColor font;
        QColor outline;
        int outline_size = 6;
    };

    static inline const QString PRIMARY = QStringLiteral("primary");
    static inline const QString SECONDARY = QStringLiteral("secondary");
    static inline const QString DANGER = QStringLiteral("danger");
    static inline const QString TERTIARY = QStringLiteral("tertiary");
    static const QColor DISABLED_FONT;

    explicit DialogStyles(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE static QString role_for(const QString &style);
    static Look look_for_role(const QString &role);
    // Gives the button its role's look through the look properties it has
    // (normal_style, pressed_style, hover_style, hover_pressed_style, disabled_style,
    // font_color, font_hover_color, font_focus_color, font_pressed_color,
    // font_hover_pressed_color, font_disabled_color, outline_color, outline_size, role).
    Q_INVOKABLE static void apply_button_style(QObject *button, const QString &style);
};
