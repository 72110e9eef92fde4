#pragma once

// The match controller as the living overlays see it, with a power hint bar: the overlays'
// tests and their look test host the layer in it.

#include "match/overlays/ludo_power_hint_bar.h"
#include "match/overlays/match_overlays.h"

#include <QPointer>
#include <QQuickItem>

class LivingHost : public QQuickItem, public MatchOverlaysHost
{
    Q_OBJECT
    Q_PROPERTY(MatchOverlays *overlays READ overlays WRITE set_overlays)
    Q_PROPERTY(LudoPowerHintBar *bar MEMBER _bar)
public:
    QPointer<MatchOverlays> layer;
    QPointer<LudoPowerHintBar> _bar;
    int menu_calls = 0;
    MatchOverlays *overlays() const { return layer; }
    void set_overlays(MatchOverlays *o)
    {
        layer = o;
        if (o)
            o->set_host(this);
    }
    QRectF board_top_row() override { return {}; }
    void _on_menu_pressed() override { ++menu_calls; }
    QObject *host_object() override { return this; }
    LudoPowerHintBar *power_hint_bar() override { return _bar; }
};
