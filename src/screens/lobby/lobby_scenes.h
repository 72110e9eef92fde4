#pragma once

// The lobby family's scenes in the scene table: the game selector, the waiting room, the
// invite-a-friend screen, and the restore and invite dialogs.
namespace LobbyScenes {
void install();
}
