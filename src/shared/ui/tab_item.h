/*
 * Declares a button that carries a key and a selected flag. The code that owns the row decides
 * which tab is selected; a tab changes its own look but does not know its neighbours.
 */
#pragma once

#include "shared/ui/ui_button.h"

// One tab of a tab row; its touch area reaches 5 px to each side and 10 px up.
class TabItem : public UiButton
{
    Q_OBJECT
    QML_NAMED_ELEMENT(TabItemBase)
    Q_PROPERTY(QString tab_key READ tab_key WRITE set_tab_key NOTIFY tab_key_changed)
    Q_PROPERTY(bool selected READ selected NOTIFY look_state_changed)

public:
    static inline const QUrl SCENE = QUrl(QStringLiteral("qrc:/qt/qml/Torva/Ui/TabItem.qml"));
    static constexpr int ICON_GAP = 8;

    explicit TabItem(QQuickItem *parent = nullptr);

    QString tab_key() const { return _key; }
    void set_tab_key(const QString &k);
    bool selected() const { return _selected; }

    Q_INVOKABLE void configure(const QString &display_text, const QString &key, const QUrl &icon = QUrl());
    Q_INVOKABLE QRectF hit_rect() const { return grown_rect(); }
    Q_INVOKABLE void select();
    Q_INVOKABLE void deselect();

signals:
    // Emitted when the tab is pressed, not by select() or deselect().
    void tab_selected(TabItem *tab);
    void tab_key_changed();
    void look_state_changed();

private:
    QString _key;
    bool _selected = false;
};
