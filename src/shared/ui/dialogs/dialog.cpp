/*
 * Holds the content of the generic dialog as lists by slot for the scene to bind to, and runs the
 * callback of the button pressed. configure() replaces title, message, buttons and callbacks, then
 * announces them with one signal; a press runs the slot's callback and closes the dialog.
 */
#include "shared/ui/dialogs/dialog.h"

#include "shared/ui/callable.h"
#include "shared/ui/dialogs/dialog_texts.h"

#include <QQmlEngine>

namespace {
constexpr const char *SLOT_NAMES[3] = {"LeftButton", "CenterButton", "RightButton"};
}

Dialog::Dialog(QQuickItem *parent) : DialogRoot(parent) {}

void Dialog::componentComplete()
{
    DialogRoot::componentComplete();
    wire_clicked("CloseButton", [this] { close(); });
    wire_clicked("LeftButton", [this] { press_left(); });
    wire_clicked("CenterButton", [this] { press_center(); });
    wire_clicked("RightButton", [this] { press_right(); });
}

void Dialog::configure(const QString &title, const QString &message, const QVariantList &buttons,
                                 const QVariantList &callbacks)
{
    _title = title;
    _message = message;

    QVariantList list = buttons;
    if (list.isEmpty())
        list.append(QVariantMap{{QStringLiteral("text"), DialogTexts::OK}, {QStringLiteral("style"), QStringLiteral("blue")}});

    // Which slot each button takes, by how many there are.
    std::vector<int> slots_used;
    // One button sits in the centre and two sit at the sides; from three on, all slots fill and a
    // fourth record onward is ignored.
    if (list.size() == 1)
        slots_used = {1};
    else if (list.size() == 2)
        slots_used = {0, 2};
    else
        slots_used = {0, 1, 2};

    _callbacks = {};
    _texts = QStringList{QString(), QString(), QString()};
    _styles = _texts;
    QJSEngine *engine = qmlEngine(this);
    for (size_t i = 0; i < slots_used.size(); ++i) {
        const int slot = slots_used[i];
        const QVariantMap record = list.at(qsizetype(i)).toMap();
        _texts[slot] = record.value(QStringLiteral("text")).toString();
        const QString style = record.value(QStringLiteral("style")).toString();
        // A slot in use needs a style word, since a slot without one is hidden.
        _styles[slot] = style.isEmpty() ? QStringLiteral("blue") : style;
        // The callbacks run parallel to the button list, not to the slots: with two buttons,
        // callbacks[1] lands in slot 2.
        if (qsizetype(i) < callbacks.size())
            _callbacks[size_t(slot)] = Callable::from_variant(callbacks.at(qsizetype(i)), this, engine);
    }
    emit configured();
}

void Dialog::press(int slot)
{
    // A second press while the dialog fades out would run the action twice.
    if (closing())
        return;
    QPointer<Callable> cb = _callbacks[size_t(slot)];
    if (cb && cb->valid())
        cb->call();
    close();
}
