#pragma once

// Every clip the actor plays, frame by frame, as poses of the rig. Frames face right.

#include "rig.h"

#include <QString>
#include <vector>

namespace living_art {

struct Clip
{
    QString name;
    double secs; // seconds per cycle
    bool loop;
    std::vector<Pose> frames;
};

std::vector<Clip> make_clips();

} // namespace living_art
