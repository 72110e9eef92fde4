#pragma once

#include <QList>
#include <memory>
#include <random>

// Where a referee's chance comes from: the dice and its other random choices (a cell, a
// power). A room seeds one; a test scripts the values it needs.
namespace local_service {

class DiceSource
{
public:
    virtual ~DiceSource() = default;
    // One die, 1..6.
    virtual int roll() = 0;
    // One of n choices, 0..n-1 (n >= 1).
    virtual int pick(int n) = 0;
    virtual std::unique_ptr<DiceSource> clone() const = 0;
};

class SeededDice : public DiceSource
{
public:
    explicit SeededDice(quint64 seed) : _rng(seed) {}
    int roll() override { return pick(6) + 1; }
    int pick(int n) override;
    std::unique_ptr<DiceSource> clone() const override { return std::make_unique<SeededDice>(*this); }

private:
    std::mt19937_64 _rng;
};

// The scripted values first, in order; once they run out, a seeded source goes on.
class ScriptedDice : public DiceSource
{
public:
    explicit ScriptedDice(QList<int> rolls, QList<int> picks = {}, quint64 seed = 1)
        : _rolls(std::move(rolls)), _picks(std::move(picks)), _rest(seed)
    {
    }
    int roll() override { return _rolls.isEmpty() ? _rest.roll() : _rolls.takeFirst(); }
    int pick(int n) override;
    std::unique_ptr<DiceSource> clone() const override { return std::make_unique<ScriptedDice>(*this); }

private:
    QList<int> _rolls;
    QList<int> _picks;
    SeededDice _rest;
};

} // namespace local_service
