/*
 * Hands text to the writer when one is set, else to the system clipboard.
 */
#include "screens/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

void Clipboard::set_text(const QString &text)
{
    if (writer) {
        writer(text);
        return;
    }
    if (QClipboard *c = QGuiApplication::clipboard())
        c->setText(text);
}
