#pragma once

#include "shared/ui/dialogs/dialog_base.h"

#include <QPointer>
#include <QVariantList>
#include <array>

class Callable;

// The generic dialog (scene "scenes/shared/dialog"): a title, a message and up to three
// buttons in the slots LeftButton, CenterButton and RightButton.
class DialogController : public DialogBase
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit DialogController(QQuickItem *parent = nullptr);

    // buttons: records {"text", "style"}; callbacks: parallel list of callables (a
    // missing or empty one just closes).
    Q_INVOKABLE void configure(const QString &title, const QString &message,
                               const QVariantList &buttons = {}, const QVariantList &callbacks = {});

protected:
    void componentComplete() override;

private slots:
    void press_left() { press(0); }
    void press_center() { press(1); }
    void press_right() { press(2); }

private:
    void press(int slot);

    std::array<QPointer<Callable>, 3> _callbacks;
};
