#pragma once

// The home family's scenes in the scene table: the home screen and the league roadmap.
namespace HomeScenes {
void install();
}
