/*
 * Holds the QML sources that the navigation tests register as scenes: one with hooks, one without,
 * and one that cannot load.
 */
#pragma once

// Test screens with every router and back hook, counting their calls.

#include <QByteArray>

namespace TestScreens {

// The two lengths are what the transition hooks return, in seconds, and a test may replace their
// text, so its search string must match. enabled_at_in starts as true, so reading false proves
// that transition_in ran while the screen was disabled.
inline const QByteArray HOOKED = R"(import QtQuick
Item {
    id: screen
    property bool keeps: false
    property real out_len: 0.2
    property real in_len: 0.1
    property int outs: 0
    property int ins: 0
    property int restores: 0
    property int backs: 0
    property bool last_brief: false
    property bool enabled_at_in: true
    function transition_keeps_view() { return keeps }
    function transition_out(brief) { outs++; last_brief = brief; return out_len }
    function transition_in(brief) { ins++; last_brief = brief; enabled_at_in = enabled; return in_len }
    function restore_transition() { restores++ }
    function handle_back() { backs++ }
    TextInput { objectName: "Field"; width: 200; height: 50 }
    Item { objectName: "StartGameButton"; y: 100; width: 100; height: 50; activeFocusOnTab: true }
})";

// Has no hooks, so back falls through to an Escape key. Press and release are counted apart and
// accepted, which shows that both halves arrive.
inline const QByteArray PLAIN = R"(import QtQuick
Item {
    property int escapes_down: 0
    property int escapes_up: 0
    Item {
        objectName: "Focus"
        focus: true
        Keys.onPressed: (e) => { if (e.key === Qt.Key_Escape) { escapes_down++; e.accepted = true } }
        Keys.onReleased: (e) => { if (e.key === Qt.Key_Escape) { escapes_up++; e.accepted = true } }
    }
})";

// Registered like the others, but its body is a syntax error, so the path is known and only
// loading fails.
inline const QByteArray BROKEN = R"(import QtQuick
Item { this is not qml )";

} // namespace TestScreens
