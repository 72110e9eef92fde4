#pragma once

// The scenes of the progression screens, added to the scene registry once at start-up:
// the achievements screen, its roadmap panel and the achievement toast the dialog
// manager opens.
namespace progression_scenes {
void install();
}
