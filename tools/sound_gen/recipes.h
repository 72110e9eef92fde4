#pragma once

#include "synth.h"

#include <map>
#include <string>

namespace recipes {

struct Recipe
{
    std::function<synth::Mix(int variant, synth::Rng &rng)> render;
    double peak_db = -3.0; // loudness of the finished file
};

// Sound effects and interface sounds.
void add_sfx(std::map<std::string, Recipe> &out);
// The looping music tracks.
void add_music(std::map<std::string, Recipe> &out);
// The cave backdrop's ambience.
void add_cave(std::map<std::string, Recipe> &out);

} // namespace recipes
