#pragma once

#include "shared/ui/ui_control.h"

#include <QPointer>
#include <QVariantList>

// Where the player chooses the look of the board's power pickups: one button per look of
// PowerPickupCatalog in the grid "PickerGrid" (child i is look i, each optionally with a
// "Ring"), a backdrop "CloseArea" and a "CloseButton". Picking stays open, so looks can
// be tried; the caller saves the choice when `closed` comes.
class PowerPickupPicker : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PowerPickupPickerBase)
    Q_PROPERTY(QVariantList pickups READ pickups CONSTANT)
    Q_PROPERTY(int highlighted READ highlighted NOTIFY highlighted_changed)

public:
    static constexpr double DIM_ALPHA = 0.55;
    static inline const QString SCENE = QStringLiteral("qrc:/qt/qml/Torva/Match/Powers/PowerPickupPicker.qml");

    explicit PowerPickupPicker(QQuickItem *parent = nullptr);

    // A picker filling `parent`; null when the scene cannot be made.
    static PowerPickupPicker *create(QQuickItem *parent);

    // {key, name, icon} per look, in the catalog's order.
    static QVariantList pickups();
    int highlighted() const { return _highlighted; }
    QList<QQuickItem *> buttons() const;

    // Picks look i (a button beyond the catalog picks the default look).
    Q_INVOKABLE void pick(int index);
    Q_INVOKABLE void highlight(int index);
    Q_INVOKABLE void close();
    // The back key closes it (the overlays' back chain asks popups by this name).
    Q_INVOKABLE void handle_back() { close(); }

signals:
    void picked(const QString &key);
    void closed();
    void highlighted_changed();

protected:
    void _ready() override;

private:
    int _highlighted = -1;
    bool _closed = false;
};
