#pragma once

// Registers the social family's scenes under their routes.
namespace SocialScenes {
void install();
}
