#pragma once

#include "referee/dice.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

// What the three referees share: the seats they referee, the intents they take as they
// travel on the wire, and the questions a room and a bot ask of any of them. Each game's
// rules stay in its own class; nothing here knows a socket.
namespace local_service {

// One seat as the records show it.
struct SeatCard
{
    QString id;
    QString name;
    QString avatar;
    int level = 1;
};

struct Table
{
    QString game_id;
    QVector<SeatCard> seats;
};

// One intent: its message type and its data, exactly as a client sends it.
struct Intent
{
    int type = 0;
    QJsonObject data;
};

// How the turn of the seat to act stands: still running, over (pass it now), or stuck on
// a roll that no move can use (pass it, unless the seat buys a rethrow first).
enum class TurnEnd { None, Done, Blocked };

// The values without repeats, in the order they first came.
QList<int> distinct_values(const QList<int> &values);
QJsonArray json_ints(const QList<int> &values);
// Appends an item to the list its key groups it under (moves by their origin or bead).
void append_grouped(QJsonObject &groups, const QString &key, const QJsonObject &item);

class Referee
{
public:
    Referee(Table table, std::unique_ptr<DiceSource> dice);
    Referee(const Referee &other);
    Referee &operator=(const Referee &) = delete;
    virtual ~Referee() = default;

    virtual std::unique_ptr<Referee> clone() const = 0;
    // A copy with dice of its own: a bot's search must not see the real next roll.
    std::unique_ptr<Referee> clone_with_dice(std::unique_ptr<DiceSource> dice) const;

    const Table &table() const { return _table; }
    int seat_count() const { return int(_table.seats.size()); }
    // -1 for an id that holds no seat.
    int seat_of(const QString &player_id) const;

    // The seat to act; -1 once the game is over.
    virtual int current_seat() const = 0;
    // The winning seat; -1 while the game runs.
    virtual int winner() const = 0;
    bool over() const { return winner() >= 0; }
    // Whether the message type is one of this game's move intents.
    virtual bool accepts(int type) const = 0;
    // Every intent the seat to act may send now.
    virtual QList<Intent> intents() const = 0;
    // Applies one intent of a seat: "" when it was applied, else why not (nothing changed).
    virtual QString apply(int seat, const Intent &intent) = 0;
    virtual TurnEnd turn_end() const = 0;
    // Passes the turn on; the dice the seat left unused.
    virtual QList<int> next_turn() = 0;
    // The whole state record; the room adds its clock.
    virtual QJsonObject record(const QJsonObject &timing) const = 0;
    // Broken invariants (pieces conserved, positions in range); empty when sound.
    virtual QStringList problems() const = 0;

    // How well a seat stands, for bots (higher is better); with lookahead, averaged over
    // the next roll.
    virtual double evaluate(int seat, bool lookahead) const = 0;
    // 0..1 towards winning: ranks the seats when a match ends early.
    virtual double progress(int seat) const = 0;
    // What a seat has brought home (checkers borne off, beads home, the cell reached).
    virtual int score(int seat) const = 0;

    // Gem actions: "" when allowed, else the gem error code.
    virtual QString can_rethrow(int seat) const;
    virtual void rethrow(int seat);
    virtual int rethrows_used(int seat) const;
    virtual QString can_grant(int seat, int power) const;
    // A power bought with gems goes into the seat's bag.
    virtual void grant(int seat, int power);
    virtual int power_buys_used(int seat) const;
    // The power's name in the economy's price table; "" for a number the game lacks.
    virtual QString power_name(int power) const;

protected:
    DiceSource &dice() { return *_dice; }
    // Why a seat's intent cannot be taken at all (another game's, the game over, another
    // seat's turn); "" when it may be weighed.
    QString refusal(int seat, int type) const;
    // "Player1".."PlayerN": each seat's id, name, look and level.
    void insert_seat_records(QJsonObject &record) const;

private:
    Table _table;
    std::unique_ptr<DiceSource> _dice;
};

} // namespace local_service
