#pragma once

#include "shared/ui/ui_control.h"

// The waiting card (scene routes::WAIT_PANEL): shown while the scene opens
// into a game already under way, until its state or turn arrives.
class WaitPanel : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(WaitPanelBase)
    // The scene gives its own texts; show_waiting replaces them with non-blank ones.
    Q_PROPERTY(QString title_text READ title_text WRITE set_title_text NOTIFY texts_changed)
    Q_PROPERTY(QString body_text READ body_text WRITE set_body_text NOTIFY texts_changed)
    Q_PROPERTY(bool preview_on_standalone MEMBER _preview_on_standalone NOTIFY preview_changed)
public:
    explicit WaitPanel(QQuickItem *parent = nullptr);

    Q_INVOKABLE void show_waiting(const QString &title = QString(), const QString &body = QString());
    Q_INVOKABLE void hide_panel();

    QString title_text() const { return _title; }
    void set_title_text(const QString &t);
    QString body_text() const { return _body; }
    void set_body_text(const QString &t);

signals:
    void texts_changed();
    void preview_changed();

protected:
    void _ready() override;

private:
    QString _title;
    QString _body;
    bool _preview_on_standalone = true;
};
