#pragma once

// The account screens in the scene table: the login screen, the registration screen (a
// guest's upgrade) and the e-mail code dialog.
namespace account_scenes {
void install();
} // namespace account_scenes
