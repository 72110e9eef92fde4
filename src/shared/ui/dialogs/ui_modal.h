#pragma once

#include <QPointer>
#include "shared/ui/ui_control.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The reusable modal frame that scenes place (UIModal.qml): a scrim, a panel with a title
// bar, a content box and a row of buttons. The scrim, the title bar's close button and
// the cancel action (Escape) close it. It has no handle_back, so it is no dialog for back
// navigation: the back request reaches it as the cancel action.
class UIModal : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(UIModalBase)
    Q_PROPERTY(QString title READ title WRITE set_title NOTIFY title_changed)
    Q_PROPERTY(double min_width READ min_width WRITE set_min_width NOTIFY min_width_changed)
    Q_PROPERTY(QString variant READ variant WRITE set_variant NOTIFY variant_changed)
    // The panel's box: the scene's ("card") until variant is assigned on screen.
    Q_PROPERTY(QString panel_box READ panel_box NOTIFY variant_changed)
    Q_PROPERTY(QQuickItem *content READ content CONSTANT)
    Q_PROPERTY(QQuickItem *button_row READ button_row CONSTANT)
public:
    explicit UIModal(QQuickItem *parent = nullptr);

    QString title() const { return _title; }
    void set_title(const QString &title);
    double min_width() const { return _min_width; }
    void set_min_width(double w);
    QString variant() const { return _variant; }
    QString panel_box() const { return _panel_box; }
    void set_variant(const QString &variant);
    QQuickItem *content() const { return part("Content"); }
    QQuickItem *button_row() const { return part("ButtonRow"); }

    Q_INVOKABLE void close();
    Q_INVOKABLE void add_content(QQuickItem *control);
    Q_INVOKABLE void add_button(QQuickItem *button);

signals:
    void closed();
    void title_changed();
    void min_width_changed();
    void variant_changed();

protected:
    // Once, when the scene is complete and in a window.
    void _ready() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QQuickItem *part(const char *name) const;
    void show_title();

    QString _title;
    double _min_width = 700.0;
    QString _variant = QStringLiteral("card");
    QString _panel_box = QStringLiteral("b_panel_card");
    bool _closing = false;
};
