import QtQuick
import Torva.Living

// One character piece (its behaviour and drawing are ActorBase's).
ActorBase {
}
