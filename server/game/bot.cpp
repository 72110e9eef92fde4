#include "game/bot.h"

#include <algorithm>
#include <limits>

namespace local_service {

namespace {

// How many dice futures a hard bot averages over.
constexpr int HARD_SAMPLES = 4;

} // namespace

std::optional<Intent> choose_intent(const Referee &referee, BotLevel level, std::mt19937_64 &rng)
{
    QList<Intent> options = referee.intents();
    if (options.isEmpty())
        return std::nullopt;
    std::shuffle(options.begin(), options.end(), rng);
    if (options.size() == 1 || level == BotLevel::Easy)
        return options.first();
    const int seat = referee.current_seat();
    const bool hard = level == BotLevel::Hard;
    const int samples = hard ? HARD_SAMPLES : 1;
    double best = -std::numeric_limits<double>::infinity();
    std::optional<Intent> choice;
    for (const Intent &intent : options) {
        double total = 0;
        int counted = 0;
        for (int s = 0; s < samples; ++s) {
            // Dice of its own: the search never sees the real next roll.
            const std::unique_ptr<Referee> copy = referee.clone_with_dice(std::make_unique<SeededDice>(rng()));
            if (!copy->apply(seat, intent).isEmpty())
                break;
            const double v = copy->over() ? (copy->winner() == seat ? 1e6 : -1e6) : copy->evaluate(seat, hard);
            // Two equal draws: the intent leaves nothing to chance.
            if (counted == 1 && v == total)
                break;
            total += v;
            ++counted;
        }
        if (counted > 0 && total / counted > best) {
            best = total / counted;
            choice = intent;
        }
    }
    return choice ? choice : options.first();
}

} // namespace local_service
