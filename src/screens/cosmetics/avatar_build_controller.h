#pragma once

#include <QString>

// The avatar editor's one-shot hand-off: the scene it returns to when it is left (the
// profile when unset), set by its opener and read and cleared by the editor when it opens.
class AvatarBuildController
{
public:
    static inline QString return_scene;
};
