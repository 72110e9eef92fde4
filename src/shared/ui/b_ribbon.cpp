#include "shared/ui/b_ribbon.h"

#include "shared/ui/ui_parts.h"

#include <QFontMetricsF>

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
    if (QObject *label = part(QStringLiteral("RibbonLabel")))
        label->setProperty("text", t);
    fit();
}

void BRibbon::_ready()
{
    QObject *label = part(QStringLiteral("RibbonLabel"));
    if (!label)
        return;
    _base_size = label->property("font").value<QFont>().pixelSize();
    if (!_text.isEmpty())
        label->setProperty("text", _text);
    // The label's minimum size follows its text: fit again when someone else changed it.
    UiParts::connect_signal(label, "implicitWidthChanged()", this, [this] { on_label_size_changed(); });
    fit();
}

void BRibbon::on_label_size_changed()
{
    QObject *label = part(QStringLiteral("RibbonLabel"));
    if (label && label->property("text").toString() != _fitted_text)
        fit();
}

void BRibbon::fit()
{
    QObject *label = part(QStringLiteral("RibbonLabel"));
    if (!label)
        return;
    _fitted_text = label->property("text").toString();
    QFont f = label->property("font").value<QFont>();
    const int base = _base_size > 0 ? _base_size : f.pixelSize();
    const int size = fitting_size(_fitted_text, f, base);
    if (size != f.pixelSize()) {
        f.setPixelSize(size);
        label->setProperty("font", f);
    }
}

int BRibbon::fitted_font_size() const
{
    QObject *label = part(QStringLiteral("RibbonLabel"));
    return label ? label->property("font").value<QFont>().pixelSize() : 0;
}
