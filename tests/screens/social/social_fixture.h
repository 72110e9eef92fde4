#pragma once

// What the social screens' tests share: accounts with friends, stats and presence in the
// local service, beside the one screen fixture.

#include "backend/backend_service.h"
#include "screens/clipboard.h"
#include "screens/screen_checks.h"
#include "server/support/ws_client.h"
#include "support/picture_measure.h"
#include "support/screen_fixture.h"
#include "core/network/network_client.h"
#include "core/services/backend_friends.h"
#include "core/services/player_state.h"
#include "core/services/presence_net_service.h"

using local_service::HttpServer;

#include <QColor>
#include <QHash>
#include <QImage>
#include <QQuickItem>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

struct SocialAccounts
{
    explicit SocialAccounts(ScreenFixture &f) : fx(f) {}

    // A registered account: its id.
    QString add(const QString &username, const QString &display_name = {})
    {
        return fx.add_account(username + QStringLiteral("@example.com"), QStringLiteral("password1"), username,
                              display_name.isEmpty() ? username : display_name);
    }
    // Signs the game manager in as `username` (added before).
    // Waits until the socket is up, what the sign-in fetched by itself has come and the
    // connection's popup and toast are gone.
    bool sign_in(const QString &username)
    {
        if (fx.sign_in(username + QStringLiteral("@example.com"), QStringLiteral("password1")).isEmpty())
            return false;
        const bool up = fx.until([&] { return fx.gm->Network->is_authenticated() && fx.gm->PlayerState->has_loaded; }, 30.0);
        return up && fx.until_at_rest();
    }
    // The account connects to the game server, so its friends see it online.
    bool go_online(const QString &account_id)
    {
        const auto account = fx.store().account(account_id);
        if (!account)
            return false;
        const QString token = fx.service->backend()->login_response(*account, false).value("token").toString();
        auto c = std::make_unique<WsClient>(fx.service->game_port());
        const bool ok = c->opened() && c->authenticate(account_id, token);
        online.push_back(std::move(c));
        return ok;
    }

    ScreenFixture &fx;
    std::vector<std::unique_ptr<WsClient>> online;
};

// What the look tests check in the window as drawn: texts inside their card, rows inside
// their list, and text that stands out from what lies under it.
namespace SocialLook {

inline QRectF box(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// The visible texts below `root`, in the order of the tree.
inline QList<QQuickItem *> texts_in(QQuickItem *root)
{
    QList<QQuickItem *> out;
    for (QQuickItem *child : root->childItems()) {
        if (!child->isVisible() || child->opacity() <= 0.01)
            continue;
        if (child->inherits("QQuickText") && !child->property("text").toString().isEmpty())
            out << child;
        out << texts_in(child);
    }
    return out;
}

// The texts of `card` drawn outside it (their text and box), "" when all lie inside.
inline QString texts_outside(QQuickItem *card)
{
    const QRectF c = box(card).adjusted(-0.5, -0.5, 0.5, 0.5);
    QStringList out;
    for (QQuickItem *t : texts_in(card)) {
        // The glyphs' extent: an elided or wrapped label paints within its width.
        const double w = std::min(t->width(), t->property("contentWidth").toDouble());
        const double h = std::min(t->height(), t->property("contentHeight").toDouble());
        const int ha = t->property("effectiveHorizontalAlignment").toInt();
        const double x = ha == Qt::AlignHCenter ? (t->width() - w) / 2 : ha == Qt::AlignRight ? t->width() - w : 0;
        const int va = t->property("verticalAlignment").toInt();
        const double y = va == Qt::AlignVCenter ? (t->height() - h) / 2 : va == Qt::AlignBottom ? t->height() - h : 0;
        const QRectF r = t->mapRectToScene(QRectF(x, y, w, h));
        if (!c.contains(r))
            out << QStringLiteral("\"%1\" at %2,%3 %4x%5 outside %6,%7 %8x%9")
                       .arg(t->property("text").toString().left(30)).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                       .arg(c.x()).arg(c.y()).arg(c.width()).arg(c.height());
    }
    return out.join(QStringLiteral("; "));
}

// Whether `inner` lies inside `outer` across (rows of a list may run past its ends).
inline bool across_inside(const QQuickItem *inner, const QQuickItem *outer)
{
    const QRectF i = box(inner), o = box(outer);
    return i.left() >= o.left() - 0.5 && i.right() <= o.right() + 0.5;
}

// WCAG contrast of a label's colour against the commonest colour of the picture under it
// (the ground the glyphs stand on).
inline double contrast(const QImage &shot, const QQuickItem *label)
{
    const QRect r = box(label).toAlignedRect().intersected(shot.rect());
    QHash<QRgb, int> counts;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[shot.pixel(x, y) | 0xff000000u];
    QRgb ground = 0;
    int best = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > best) {
            best = it.value();
            ground = it.key();
        }
    return PictureMeasure::contrast(label->property("color").value<QColor>(), QColor::fromRgb(ground));
}

// What is wrong with a row (a friend, a board entry, a podium place) as drawn in `shot`,
// "" when nothing: its texts outside it, its league frame not the size of its avatar's
// place or outside the row, the row outside `list` across, a name that does not stand out.
inline QString row_faults(const QImage &shot, QQuickItem *row, const QQuickItem *list = nullptr)
{
    QStringList out;
    if (const QString t = texts_outside(row); !t.isEmpty())
        out << t;
    QQuickItem *frame = nullptr, *name = nullptr;
    const std::function<void(QQuickItem *)> find = [&](QQuickItem *i) {
        for (QQuickItem *c : i->childItems()) {
            if (c->objectName() == u"LeagueFrame")
                frame = c;
            if (c->objectName() == u"UsernameLabel" || c->objectName() == u"NameLabel")
                name = c;
            find(c);
        }
    };
    find(row);
    if (frame) {
        const QRectF f = box(frame), place = box(frame->parentItem()), r = box(row).adjusted(-0.5, -0.5, 0.5, 0.5);
        if (qAbs(f.width() - place.width()) > 1 || qAbs(f.height() - place.height()) > 1 || !r.contains(f))
            out << QStringLiteral("frame %1x%2 at %3,%4 for an avatar place of %5x%6 in a row %7,%8 %9x%10")
                       .arg(f.width()).arg(f.height()).arg(f.x()).arg(f.y()).arg(place.width()).arg(place.height())
                       .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    if (list && !across_inside(row, list))
        out << QStringLiteral("row outside its list");
    if (name && name->isVisible() && contrast(shot, name) < 4.5)
        out << QStringLiteral("name contrast %1").arg(contrast(shot, name));
    return out.join(QStringLiteral("; "));
}

} // namespace SocialLook
