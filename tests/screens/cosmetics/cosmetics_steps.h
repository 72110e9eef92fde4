#pragma once

// What the cosmetics tests do over and over: the screen opened by its route and ready,
// its cells by key, their parts, and the account's stored settings.

#include "core/backend/backend_profile.h"
#include "screens/cosmetics/cosmetics_controller.h"
#include "screens/shop/shop_steps.h"

#include <QJsonDocument>

struct CosmeticsSteps : ShopSteps
{
    using ShopSteps::ShopSteps;

    CosmeticsController *screen() const { return fx.screen_as<CosmeticsController>(); }
    // Opens the screen and waits for its first kind and the ownership refresh after it.
    void open_cosmetics()
    {
        fx.open(routes::COSMETICS);
        QVERIFY(screen());
        QVERIFY(fx.until([&] { return screen()->rebuilds() > 0 && settled(); }));
        fx.frames(2);
    }
    // The kinds with ownership have had their first refresh.
    bool settled() const
    {
        const QString kind = screen()->active_kind();
        return kind == u"power" || kind == u"avatar" || screen()->store_ready();
    }
    void show_kind(const QString &kind)
    {
        const char *names[] = {"DiceTab", "BeadTab", "PowerTab", "ArenaTab", "AvatarTab"};
        const int i = int(CosmeticsController::KINDS.indexOf(kind));
        QVERIFY(i >= 0);
        fx.click(fx.item_in(screen(), QString::fromLatin1(names[i])));
        QVERIFY(fx.until([&] { return screen()->active_kind() == kind && settled(); }));
        fx.frames(2);
    }
    QString cell_name() const { return screen()->active_kind() == u"arena" ? "ArenaCell" : "CosmeticStoreItem"; }
    QList<QQuickItem *> cells() const
    {
        QList<QQuickItem *> out;
        const QString grid = screen()->active_kind() == u"arena" ? "ArenaGrid" : "CosmeticGrid";
        if (QQuickItem *g = fx.item_in(screen(), grid))
            for (QQuickItem *c : g->childItems())
                if (c->objectName() == cell_name())
                    out << c;
        return out;
    }
    QQuickItem *cell(const QString &key) const
    {
        for (QQuickItem *c : cells())
            if (c->property("key").toString() == key)
                return c;
        return nullptr;
    }
    bool shown(QQuickItem *cell, const char *part) const
    {
        QQuickItem *p = this->part(cell, part);
        return p && p->isVisible();
    }
    void tap(const QString &key)
    {
        QQuickItem *c = cell(key);
        QVERIFY2(c, qPrintable(key));
        auto *scroll = qobject_cast<QQuickItem *>(c->parentItem()->parentItem()->parentItem());
        const QPointF at = c->mapToItem(scroll, QPointF(0, 0));
        if (at.y() < 0 || at.y() + c->height() > scroll->height())
            scroll->setProperty("contentY", std::max(0.0, scroll->property("contentY").toDouble() + at.y()));
        fx.click(c);
    }

    void store_settings(const QByteArray &json)
    {
        QVERIFY(fx.store().set_data(account, BackendProfile::SETTINGS_KEY, QString::fromUtf8(json)));
    }
    QJsonObject stored_settings()
    {
        return QJsonDocument::fromJson(fx.store().data(account).value(BackendProfile::SETTINGS_KEY).toUtf8()).object();
    }
    int settings_writes() const { return int(fx.http().requests_to("PUT", "/me/data/UserSettings").size()); }
    // Leaves by the title bar's close and waits for home.
    void leave()
    {
        fx.click(part(part(screen(), "TitleBar"), "CloseButton"));
        QVERIFY(fx.until([&] { return fx.screen_is("Home") || (!screen() && !SceneRouter::navigating()); }));
    }
};
