/*
 * Finds the largest whole pixel size at which the ribbon's label fits its width. Text, base size
 * and label width changes lead to fit(), which reads text and font back from the RibbonLabel part.
 */
#include "shared/ui/b_ribbon.h"

#include "shared/ui/ui_parts.h"

#include <QFontMetricsF>

// With base 24 and widths of 119 at 22, 114 at 21 and 108 at 20, the result is 20. At the minimum
// the loop stops even if the text is too wide, and a base below the minimum comes back unchanged.
int BRibbon::fitting_size(const QString &text, const QFont &font, int base_size)
{
    QFont f = font;
    int size = base_size;
    auto width_at = [&](int s) {
        f.setPixelSize(s);
        return QFontMetricsF(f).horizontalAdvance(text);
    };
    while (size > MIN_FONT_SIZE && width_at(size) > MAX_TEXT_WIDTH)
        --size;
    return size;
}

void BRibbon::set_text(const QString &t)
{
    _text = t;
    emit text_changed();
    // "" leaves the label as it is.
    if (!is_ready() || t.isEmpty())
        return;
    if (_label_text != t) {
        _label_text = t;
        // Must precede fit(), which measures the text the label holds by then.
        emit label_text_changed();
    }
    fit();
}

void BRibbon::set_base_font_size(int s)
{
    if (_base_size == s)
        return;
    const bool unfitted = _font_size == _base_size;
    _base_size = s;
    if (unfitted)
        _font_size = s;
    emit font_size_changed();
    if (is_ready())
        fit();
}

void BRibbon::_ready()
{
    auto *label = qobject_cast<QQuickItem *>(required_part(QStringLiteral("RibbonLabel")));
    if (!label)
        return;
    if (!_text.isEmpty() && _label_text != _text) {
        _label_text = _text;
        emit label_text_changed();
    }
    // The label's minimum size follows its text: fit again when someone else changed it.
    connect(label, &QQuickItem::implicitWidthChanged, this, [this] { on_label_size_changed(); });
    fit();
}

void BRibbon::on_label_size_changed()
{
    // A new font size changes the label's width as well; comparing texts keeps a fit from
    // triggering itself.
    QObject *label = part(QStringLiteral("RibbonLabel"));
    if (label && label->property("text").toString() != _fitted_text)
        fit();
}

void BRibbon::fit()
{
    // Measures the text the label shows now, in the label's own font.
    QObject *label = part(QStringLiteral("RibbonLabel"));
    if (!label)
        return;
    _fitted_text = label->property("text").toString();
    const QFont f = label->property("font").value<QFont>();
    // With no base set, the label's own pixel size is the starting point.
    const int base = _base_size > 0 ? _base_size : f.pixelSize();
    const int size = fitting_size(_fitted_text, f, base);
    if (size != _font_size) {
        _font_size = size;
        emit font_size_changed();
    }
}

int BRibbon::fitted_font_size() const
{
    return _font_size;
}
