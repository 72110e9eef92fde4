#pragma once

// The scenes of the progression screens, added to the scene registry once at start-up:
// the achievements screen with its roadmap panel, the rewards inbox, and the achievement
// toast the dialog manager opens.
namespace progression_scenes {
void install();
}
