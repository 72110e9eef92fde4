#pragma once

#include "shared/catalog/avatar_catalog.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class CosmeticsController;

// The avatar kind of the cosmetics screen: every character by its face portrait, worn at
// once with the worn expression and the player's best tier for it, and the premium avatar
// bought from the preview box. The screen creates it, drives it and hosts its cells and
// purchase dialog; the preview box binds to its properties.
class CosmeticsAvatarTab : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the cosmetics screen")
    Q_PROPERTY(QString look READ look NOTIFY preview_changed)
    Q_PROPERTY(int price READ price NOTIFY preview_changed)
    Q_PROPERTY(QString price_text READ price_text NOTIFY preview_changed)
    Q_PROPERTY(bool busy READ busy NOTIFY preview_changed)
    Q_PROPERTY(bool piece_shown READ piece_shown NOTIFY preview_changed)

public:
    static constexpr double CELL_ZOOM = 0.7;

    // A region of a look's full-body picture: the picture is shown through it, not copied.
    struct Portrait
    {
        QUrl url;
        QRect region;
        QSize image;
        bool is_empty() const { return url.isEmpty(); }
    };
    static Portrait portrait_texture(const QString &config);
    static QString tier_note(const QString &tier);

    explicit CosmeticsAvatarTab(CosmeticsController *screen);

    bool active = false;

    void build();
    void repaint();
    void show_preview(const QString &character);
    Q_INVOKABLE void buy();
    void cell_tap(const QString &character);

    AvatarConfiguration worn() const;
    QString worn_character() const { return worn().Character; }
    QString look_for(const QString &character) const;
    int buy_price(const QString &character) const;

    QString look() const { return _look; }
    int price() const { return _price; }
    QString price_text() const { return QString::number(_price); }
    bool busy() const { return _busy; }
    bool piece_shown() const;
    QString focus() const { return _focus; }
    bool items_loaded() const { return _items_loaded; }

signals:
    void preview_changed();
    // A wear or a purchase ended (tests wait on it).
    void finished(bool ok);

private:
    QCoro::Task<> wear(QString character);
    QCoro::Task<bool> save_look(QString character);
    QCoro::Task<> load_items();
    QCoro::Task<> purchase(QString character, QJsonObject item, QJsonObject price);
    void after_change();
    void set_busy(bool on);
    bool screen_shown() const;

    QPointer<CosmeticsController> _screen;
    QHash<QString, QJsonObject> _items;
    bool _items_loaded = false;
    QString _focus;
    bool _busy = false;
    QString _look;
    int _price = 0;
};
