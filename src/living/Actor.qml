import QtQuick

// One character piece (its behaviour and drawing are ActorBase's).
ActorBase {
}
