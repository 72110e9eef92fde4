#pragma once

#include "shared/ui/dialogs/dialog_root.h"

#include <QPointer>
#include <QVariantList>
#include <array>

class Callable;

// The generic dialog (scene routes::DIALOG): a title, a message and up to three
// buttons in the slots LeftButton, CenterButton and RightButton.
class Dialog : public DialogRoot
{
    Q_OBJECT
    QML_NAMED_ELEMENT(DialogBase)
    Q_PROPERTY(QString title READ title NOTIFY configured)
    Q_PROPERTY(QString message READ message NOTIFY configured)
    // Per slot (left, centre, right): the button's text and style word; a slot with no
    // style word is hidden.
    Q_PROPERTY(QStringList button_texts READ button_texts NOTIFY configured)
    Q_PROPERTY(QStringList button_styles READ button_styles NOTIFY configured)
public:
    explicit Dialog(QQuickItem *parent = nullptr);

    QString title() const { return _title; }
    QString message() const { return _message; }
    QStringList button_texts() const { return _texts; }
    QStringList button_styles() const { return _styles; }

    // buttons: records {"text", "style"}; callbacks: parallel list of callables (a
    // missing or empty one just closes).
    Q_INVOKABLE void configure(const QString &title, const QString &message,
                               const QVariantList &buttons = {}, const QVariantList &callbacks = {});

signals:
    void configured();

protected:
    void componentComplete() override;

private slots:
    void press_left() { press(0); }
    void press_center() { press(1); }
    void press_right() { press(2); }

private:
    void press(int slot);

    std::array<QPointer<Callable>, 3> _callbacks;
    QString _title, _message;
    QStringList _texts{QString(), QString(), QString()};
    QStringList _styles{QString(), QString(), QString()};
};
