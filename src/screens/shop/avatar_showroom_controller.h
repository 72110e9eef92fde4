#pragma once

#include <QString>

// The avatar showroom's one-shot hand-off (its screen is built on this class): the
// character it opens on, set by the shop before it changes to the showroom and read and
// cleared by the showroom when it starts.
class AvatarShowroomController
{
public:
    static inline QString next_character;
};
