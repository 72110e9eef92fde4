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
    // What the label shows: the scene's until the ribbon is shown, and "" leaves it.
    Q_PROPERTY(QString label_text READ label_text NOTIFY label_text_changed)
    // The label's size before fitting (the scene's), and the size fit() chose.
    Q_PROPERTY(int base_font_size READ base_font_size WRITE set_base_font_size NOTIFY font_size_changed)
    Q_PROPERTY(int font_size READ fitted_font_size NOTIFY font_size_changed)

public:
    static constexpr double MAX_TEXT_WIDTH = 112.0;
    static constexpr int MIN_FONT_SIZE = 18;

    explicit BRibbon(QQuickItem *parent = nullptr) : UiControl(parent) { mark_scene_root(); }

    QString text() const { return _text; }
    void set_text(const QString &t);
    Q_INVOKABLE void fit();
    Q_INVOKABLE int fitted_font_size() const;
    int base_font_size() const { return _base_size; }
    void set_base_font_size(int s);
    QString label_text() const { return _label_text; }

    // The size fit() picks for a text, from a base size, with a font.
    static int fitting_size(const QString &text, const QFont &font, int base_size);

signals:
    void text_changed();
    void label_text_changed();
    void font_size_changed();

protected:
    void _ready() override;

private:
    void on_label_size_changed();
    QString _text;
    QString _label_text;
    QString _fitted_text;
    int _base_size = 0;
    int _font_size = 0;
};
