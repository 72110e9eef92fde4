#pragma once

#include <QQuickItem>

// When an effect "enters the screen tree": its scene is complete and it is shown in a
// window, whichever of the two comes last. Effects read their variant at that moment.
class FxTreeEntry
{
public:
    // From componentComplete(); true when this is the entry.
    bool complete(QQuickItem *self)
    {
        _complete = true;
        return enter(self);
    }
    // From itemChange(ItemSceneChange); true when this is the entry.
    bool scene_changed(QQuickItem *self) { return enter(self); }
    bool entered() const { return _entered; }

private:
    bool enter(QQuickItem *self)
    {
        if (_entered || !_complete || !self->window())
            return false;
        _entered = true;
        return true;
    }
    bool _complete = false;
    bool _entered = false;
};
