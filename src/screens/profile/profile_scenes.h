#pragma once

// The profile screen and its password prompt in the scene table.
namespace profile_scenes {
void install();
} // namespace profile_scenes
