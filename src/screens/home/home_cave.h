#pragma once

#include <QString>

class QQuickItem;

// The home screen's one reach into the cave backdrop behind it (%CaveBackground): every
// dive, emerge, reset and host change goes through here. It speaks to the stand-in
// (CaveStandIn) until the living cave's BBackground takes its place: then only the type
// in home_cave.cpp and the item in HomeScreen.qml change.
class HomeCave
{
public:
    explicit HomeCave(QQuickItem *item);

    bool exists() const;
    void dive(double seconds) const;
    void emerge(double seconds) const;
    void set_dive_progress(double value) const;
    void reset_dive() const;
    void set_host(const QString &look) const;

private:
    class CaveStandIn *_cave = nullptr;
};
