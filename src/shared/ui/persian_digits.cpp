/*
 * Shifts digits by code point: '7' (U+0037) becomes U+06F7, and length never changes.
 */
#include "shared/ui/persian_digits.h"

QString PersianDigits::from_ascii(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c >= u'0' && c <= u'9')
            c = QChar(char16_t(0x06F0 + (c.unicode() - u'0')));
    return out;
}
