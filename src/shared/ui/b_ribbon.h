#pragma once

#include "shared/ui/ui_control.h"

#include <QFont>

// A ribbon whose label shrinks its font, down to MIN_FONT_SIZE, until the text fits
// MAX_TEXT_WIDTH; a shorter text grows back to the scene's base size.
class BRibbon : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BRibbonBase)
    Q_PROPERTY(QString text READ text WRITE set_text NOTIFY text_changed)

public:
    static constexpr double MAX_TEXT_WIDTH = 112.0;
    static constexpr int MIN_FONT_SIZE = 18;

    explicit BRibbon(QQuickItem *parent = nullptr) : UiControl(parent) { mark_scene_root(); }

    QString text() const { return _text; }
    void set_text(const QString &t);
    Q_INVOKABLE void fit();
    Q_INVOKABLE int fitted_font_size() const;
    int base_font_size() const { return _base_size; }

    // The size fit() picks for a text, from a base size, with a font.
    static int fitting_size(const QString &text, const QFont &font, int base_size);

signals:
    void text_changed();

protected:
    void _ready() override;

private:
    void on_label_size_changed();
    QString _text;
    QString _fitted_text;
    int _base_size = 0;
};
