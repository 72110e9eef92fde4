#pragma once

#include "match/power_catalog.h"
#include "shared/ui/ui_control.h"

#include <QColor>
#include <QImage>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

class QQmlEngine;

// One power card: the power's name, description and icon ("Name", "Desc", "Icon").
class PowerHelpCard : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PowerHelpCardBase)
    Q_PROPERTY(QString name_text READ name_text NOTIFY card_changed)
    Q_PROPERTY(QString desc_text READ desc_text NOTIFY card_changed)
    Q_PROPERTY(QVariant icon READ icon NOTIFY card_changed)
    Q_PROPERTY(QColor icon_tint READ icon_tint NOTIFY card_changed)

public:
    explicit PowerHelpCard(QQuickItem *parent = nullptr) : UiControl(parent) { mark_scene_root(); }

    QString name_text() const { return _name; }
    QString desc_text() const { return _desc; }
    QVariant icon() const { return QVariant::fromValue(_icon); }
    QImage icon_image() const { return _icon; }
    QColor icon_tint() const { return _tint; }
    void set_card(const QString &name, const QString &desc, const QImage &icon, const QColor &tint);

signals:
    void card_changed();

private:
    QString _name;
    QString _desc;
    QImage _icon;
    QColor _tint = Qt::white;
};

// The power help: a full-screen layer ("Backdrop", "CloseButton", a grid "Grid") with one
// card per power of a catalog. Its card builder is shared (the rules popup's powers tab
// builds its cards with it), and it decides how every power icon is tinted.
class PowerHelpPopup : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PowerHelpPopupBase)

public:
    static inline const QString POPUP_SCENE = QStringLiteral("qrc:/qt/qml/Torva/Match/Powers/PowerHelpPopup.qml");
    static inline const QString CARD_SCENE = QStringLiteral("qrc:/qt/qml/Torva/Match/Powers/PowerHelpCard.qml");

    explicit PowerHelpPopup(QQuickItem *parent = nullptr);

    // Nothing (null) without a parent or a catalog, or when the scene cannot be loaded;
    // otherwise the popup, filling the parent, with the catalog's cards.
    static PowerHelpPopup *open(QQuickItem *parent, const IPowerCatalog *catalog);
    static PowerHelpPopup *open(QQuickItem *parent, const QVariant &catalog);

    // Replaces the grid's cards with one per entry.
    void populate(const IPowerCatalog *catalog);
    Q_INVOKABLE void populate(const QVariant &catalog);

    // The entries of any catalog shape: none gives none, a list is itself, an object its
    // entries() / get_entries() / `entries` / `Entries`, anything else none.
    static QVariantList _catalog_entries(const QVariant &catalog);
    static QVariantList _catalog_entries(const IPowerCatalog *catalog);
    // A card named "Card_<name>" (unparented, owned by the caller); null when the card
    // scene cannot be made.
    static QQuickItem *_build_card(const QVariant &entry, QQmlEngine *engine);

    // Every place that shows a power icon passes it through here.
    static QImage b_power_icon(const QImage &icon) { return icon; }
    // White for no icon and for the packaged power icons (drawn untinted); the tint for
    // an icon from anywhere else.
    static QColor b_power_tint(const QImage &icon, const QColor &tint);

    // One entry read as a dictionary (lower-case keys first, then capitalised) or an
    // object (properties name, description, icon, tint).
    struct EntryFields
    {
        QString name;
        QString description;
        QImage icon;
        QColor tint = Qt::white;
    };
    static EntryFields read_entry(const QVariant &entry);
    static QVariantMap to_variant(const PowerCatalogEntry &entry);

    Q_INVOKABLE void close();

protected:
    void _ready() override;

private:
    void fill(const QVariantList &entries);
};
