/*
 * Fills the generic dialog by writing straight into the named parts of its scene, and runs the
 * callback of the button pressed. The button slots stay hidden from completion until configure()
 * gives them a record, and it stores the callback for that slot as well. A press runs that
 * callback, if it is still there and valid, and then closes the dialog.
 */
#include "shared/ui/dialogs/dialog_controller.h"

#include "shared/ui/callable.h"
#include "shared/ui/dialogs/dialog_styles.h"
#include "shared/ui/dialogs/dialog_texts.h"

#include <QQmlEngine>

namespace {
constexpr const char *SLOT_NAMES[3] = {"LeftButton", "CenterButton", "RightButton"};
}

DialogController::DialogController(QQuickItem *parent) : DialogBase(parent) {}

void DialogController::componentComplete()
{
    DialogBase::componentComplete();
    for (const char *name : SLOT_NAMES) {
        if (QQuickItem *b = part(name))
            b->setVisible(false);
    }
    wire_clicked("CloseButton", SLOT(close()));
    // SLOT() passes the name as text, so renaming one of these slots isn't caught by the compiler.
    wire_clicked("LeftButton", SLOT(press_left()));
    wire_clicked("CenterButton", SLOT(press_center()));
    wire_clicked("RightButton", SLOT(press_right()));
}

void DialogController::configure(const QString &title, const QString &message, const QVariantList &buttons,
                                 const QVariantList &callbacks)
{
    if (QQuickItem *t = part("TitleLabel"))
        t->setProperty("text", title);
    if (QQuickItem *m = part("MessageLabel"))
        m->setProperty("text", message);

    QVariantList list = buttons;
    if (list.isEmpty())
        list.append(QVariantMap{{QStringLiteral("text"), DialogTexts::OK}, {QStringLiteral("style"), QStringLiteral("blue")}});

    // Which slot each button takes, by how many there are.
    std::vector<int> slots_used;
    // A lone button goes to the centre, a pair to left and right; with more than three records the
    // rest are ignored.
    if (list.size() == 1)
        slots_used = {1};
    else if (list.size() == 2)
        slots_used = {0, 2};
    else
        slots_used = {0, 1, 2};

    // A second configure() with fewer buttons would otherwise leave old ones on show.
    for (const char *name : SLOT_NAMES) {
        if (QQuickItem *b = part(name))
            b->setVisible(false);
    }
    _callbacks = {};
    QJSEngine *engine = qmlEngine(this);
    for (size_t i = 0; i < slots_used.size(); ++i) {
        const int slot = slots_used[i];
        const QVariantMap record = list.at(qsizetype(i)).toMap();
        if (QQuickItem *b = part(SLOT_NAMES[slot])) {
            b->setProperty("text", record.value(QStringLiteral("text")).toString());
            const QString style = record.contains(QStringLiteral("style"))
                                      ? record.value(QStringLiteral("style")).toString()
                                      : QStringLiteral("blue");
            // Setting a property that the button doesn't declare would add a dynamic one instead,
            // hence the check.
            if (b->metaObject()->indexOfProperty("style") >= 0)
                b->setProperty("style", style);
            DialogStyles::apply_button_style(b, style);
            b->setVisible(true);
        }
        // Paired by position in the list, not by slot: the second of two callbacks goes to slot 2.
        if (qsizetype(i) < callbacks.size())
            _callbacks[size_t(slot)] = Callable::from_variant(callbacks.at(qsizetype(i)), this, engine);
    }
}

void DialogController::press(int slot)
{
    // A second press while the dialog fades out would run the action twice.
    if (closing())
        return;
    QPointer<Callable> cb = _callbacks[size_t(slot)];
    if (cb && cb->valid())
        cb->call();
    close();
}
