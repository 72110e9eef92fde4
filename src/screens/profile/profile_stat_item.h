#pragma once

#include "shared/ui/ui_control.h"

#include <QUrl>

// One statistic tile of the profile: a title, a whole number
// written in Western digits grouped by three, and an icon.
class ProfileStatItem : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ProfileStatItemBase)
    Q_PROPERTY(QString title READ title WRITE set_title NOTIFY changed)
    // A double for QML (whole numbers stay exact far beyond any statistic).
    Q_PROPERTY(double value READ value_number WRITE set_value_number NOTIFY changed)
    Q_PROPERTY(QString value_text READ value_text NOTIFY changed)
    Q_PROPERTY(QString icon_path READ icon_path WRITE set_icon_path NOTIFY changed)
    Q_PROPERTY(QUrl icon READ icon NOTIFY changed)

public:
    explicit ProfileStatItem(QQuickItem *parent = nullptr);

    // Sets the title and the value; the icon only when the path names a packaged picture.
    Q_INVOKABLE void configure(const QString &title, qint64 value, const QString &icon_path);

    QString title() const { return _title; }
    void set_title(const QString &t);
    qint64 value() const { return _value; }
    void set_value(qint64 v);
    double value_number() const { return double(_value); }
    void set_value_number(double v) { set_value(qint64(v)); }
    QString value_text() const;
    QString icon_path() const { return _icon_path; }
    void set_icon_path(const QString &path);
    QUrl icon() const { return _icon; }

signals:
    void changed();

private:
    QString _title;
    qint64 _value = 0;
    QString _icon_path;
    QUrl _icon;
};
