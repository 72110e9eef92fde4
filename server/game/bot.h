#pragma once

#include "referee/referee.h"

#include <optional>
#include <random>

// The bots of the local game server: easy picks at random among the offered intents,
// medium takes the one whose result scores best, hard scores each result averaged over
// the dice that follow it.
namespace local_service {

enum class BotLevel { Easy = 0, Medium = 1, Hard = 2 };

// The intent the seat to act sends; none when nothing is offered.
std::optional<Intent> choose_intent(const Referee &referee, BotLevel level, std::mt19937_64 &rng);

} // namespace local_service
