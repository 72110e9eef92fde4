/*
 * Hands pairs of game records to BoardAnimation::explain() and checks how it accounts for the
 * difference: one checker moving, a move of several legs, a hit taken back, or a snap when none of
 * these fits. Qt Test pairs explains() with explains_data() by name and runs it once for each
 * table row. The result comes from the two records alone, without a board or a window.
 */
#include "game/backgammon/backgammon_board_explain.h"
#include "game/backgammon/mock_backgammon_scenes.h"
#include "support/test_loop.h"

#include <QTest>

using namespace Backgammon;
using M = MockBackgammonScenes;

namespace {

// The turn is written along with the move list, because an emptied list means a move taken back
// only if the turn is still the same player's. Without an argument the turn belongs to the local
// player.
QJsonObject with_turn_moves(QJsonObject state, const QJsonArray &moves, const QString &turn = M::LocalPlayerId)
{
    QJsonObject bs = state.value(QStringLiteral("BoardState")).toObject();
    bs.insert(QStringLiteral("CurrentTurnMoves"), moves);
    bs.insert(QStringLiteral("CurrentTurn"), turn);
    state.insert(QStringLiteral("BoardState"), bs);
    return state;
}

// Pairs are point index and count. The with_seat() calls pass true for White's bar and tray and
// false for Black's.
QJsonObject position(const QList<QPair<int, int>> &white, const QList<QPair<int, int>> &black, int white_bar = 0,
                     int white_off = 0, int black_bar = 0, int black_off = 0)
{
    QJsonObject s = M::with_board(M::base(), M::board(white, black));
    s = M::with_seat(s, true, white_bar, white_off);
    return M::with_seat(s, false, black_bar, black_off);
}

const int MP = int(MoveType::MovePiece);

} // namespace

// Registers the enum with Qt's meta-type system, so that a table column can hold it and QFETCH can
// read it back with its own type.
Q_DECLARE_METATYPE(BoardAnimation::Kind)

class TestBackgammonBoardExplain : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void explains_data();
    void explains();
};

void TestBackgammonBoardExplain::explains_data()
{
    QTest::addColumn<QJsonObject>("previous");
    QTest::addColumn<QJsonObject>("next");
    QTest::addColumn<BoardAnimation::Kind>("kind");
    // Origin, target and hit are compared only in rows of kind Single, and backward only in rows
    // of kind Compound. In other rows these values are fillers that merely complete the row.
    QTest::addColumn<int>("origin");
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("hit");
    QTest::addColumn<bool>("backward");

    const QList<QPair<int, int>> black{{23, 2}};
    // Many rows start from this position: White has two checkers on 0 and one on 5, Black two on
    // 23.
    const QJsonObject start = position({{0, 2}, {5, 1}}, black);
    QTest::newRow("same record") << start << start << BoardAnimation::Snap << 0 << 0 << false << false;
    QTest::newRow("single move") << start << position({{0, 1}, {3, 1}, {5, 1}}, black) << BoardAnimation::Single << 0 << 3
                                 << false << false;
    // Point 5 already holds a White checker and goes from 1 to 2, so a target is recognised by its
    // higher count, not by having been empty.
    QTest::newRow("move onto own point") << start << position({{0, 1}, {5, 2}}, black) << BoardAnimation::Single << 0 << 5
                                         << false << false;
    // Point 3 keeps a count of 1 but turns from Black to White, and Black's bar goes from 0 to 1;
    // together these make the move a hit.
    QTest::newRow("hit") << position({{0, 2}}, {{3, 1}, {23, 1}}) << position({{0, 1}, {3, 1}}, {{23, 1}}, 0, 0, 1)
                         << BoardAnimation::Single << 0 << 3 << true << false;
    // The checker comes from White's bar, so the origin is the bar's code. Point 0 is unchanged
    // and must not be taken for the origin.
    QTest::newRow("re-entry onto a lone checker") << position({{0, 1}}, {{2, 1}, {23, 1}}, 1)
                                                  << position({{0, 1}, {2, 1}}, {{23, 1}}, 0, 0, 1)
                                                  << BoardAnimation::Single << int(BAR_ROW_WHITE) << 2 << true << false;
    QTest::newRow("re-entry") << position({{0, 1}}, black, 1) << position({{0, 1}, {4, 1}}, black)
                              << BoardAnimation::Single << int(BAR_ROW_WHITE) << 4 << false << false;
    // White's tray rises from 13 to 14 as point 22 drops from 2 to 1, so the tray's code is the
    // target.
    QTest::newRow("bearing off") << position({{22, 2}}, black, 0, 13) << position({{22, 1}}, black, 0, 14)
                                 << BoardAnimation::Single << 22 << int(BACKGAMMON_OUT_ROW_WHITE) << false << false;
    // Taking back a re-entry is an ordinary single move in the other direction, from point 4 to
    // the bar. Only the undo of a hit, where two checkers travel, has a kind of its own.
    QTest::newRow("undo of a re-entry") << position({{0, 1}, {4, 1}}, black) << position({{0, 1}}, black, 1)
                                        << BoardAnimation::Single << 4 << int(BAR_ROW_WHITE) << false << false;
    QTest::newRow("undo of a bearing off") << position({{22, 1}}, black, 0, 14) << position({{22, 2}}, black, 0, 13)
                                           << BoardAnimation::Single << int(BACKGAMMON_OUT_ROW_WHITE) << 22 << false << false;
    QTest::newRow("undo of a hit") << position({{0, 1}, {3, 1}}, {{23, 1}}, 0, 0, 1) << position({{0, 2}}, {{3, 1}, {23, 1}})
                                   << BoardAnimation::HitUndo << 0 << 0 << false << false;
    // Point 0 loses two checkers while 3 and 4 gain one each. No single move does that, and there
    // is no move list to explain it, so the board snaps.
    QTest::newRow("two checkers moved") << start << position({{0, 0}, {3, 1}, {4, 1}, {5, 1}}, black)
                                        << BoardAnimation::Snap << 0 << 0 << false << false;
    // An empty previous record gives nothing to compare with, which is also the case for the first
    // record a board receives.
    QTest::newRow("no board") << QJsonObject() << start << BoardAnimation::Snap << 0 << 0 << false << false;

    // One checker travels 0 to 3 to 8. The stop on 3 leaves no trace in the positions, so the legs
    // can be known only from the move list.
    const QJsonObject compound = M::compound(0, {3, 5});
    const QJsonObject after_compound = with_turn_moves(position({{0, 1}, {5, 1}, {8, 1}}, black), QJsonArray{compound});
    QTest::newRow("compound forward") << with_turn_moves(start, {}) << after_compound << BoardAnimation::Compound << 0 << 0
                                      << false << false;
    QTest::newRow("compound undone") << after_compound << with_turn_moves(start, {}) << BoardAnimation::Compound << 0 << 0
                                     << false << true;
    // The turn passed in the same record: the list emptied because the turn ended, not
    // because the move was taken back.
    QTest::newRow("compound turn ended") << after_compound << with_turn_moves(position({{0, 1}, {5, 1}, {8, 1}}, black), {}, M::OpponentId)
                                         << BoardAnimation::Snap << 0 << 0 << false << false;
    // The board is the same in both records; only the list of two moves is emptied and the turn
    // changes. No checker has moved, so nothing may fly.
    QTest::newRow("turn passes, several moves emptied")
        << with_turn_moves(position({{0, 1}, {5, 1}, {8, 1}}, black), QJsonArray{M::single(MP, 0, 3, 3), M::single(MP, 3, 8, 5)})
        << with_turn_moves(position({{0, 1}, {5, 1}, {8, 1}}, black), {}, M::OpponentId) << BoardAnimation::Snap << 0 << 0
        << false << false;
    // The five legs lead from 0 to 5, and the positions match those of the row "move onto own
    // point", which is a Single. The result here must still be Snap, so a compound move with too
    // many legs does not fall back to the single explanation.
    const QJsonObject five = M::compound(0, {1, 1, 1, 1, 1});
    QTest::newRow("five legs are snapped") << with_turn_moves(start, {})
                                           << with_turn_moves(position({{0, 1}, {5, 2}}, black), QJsonArray{five})
                                           << BoardAnimation::Snap << 0 << 0 << false << false;
    // A single move that is the last of the list falls through to the single explanation.
    QTest::newRow("single appended") << with_turn_moves(start, {})
                                     << with_turn_moves(position({{0, 1}, {3, 1}, {5, 1}}, black), QJsonArray{M::single(MP, 0, 3, 3)})
                                     << BoardAnimation::Single << 0 << 3 << false << false;
}

void TestBackgammonBoardExplain::explains()
{
    QFETCH(QJsonObject, previous);
    QFETCH(QJsonObject, next);
    QFETCH(BoardAnimation::Kind, kind);
    const BoardAnimation a = BoardAnimation::explain(previous, next);
    QCOMPARE(a.kind, kind);
    // Only the fields that belong to the expected kind are checked; the others are left open.
    // White moves in every Single row, so the mover is fixed here and needs no column.
    if (kind == BoardAnimation::Single) {
        QTEST(a.origin, "origin");
        QTEST(a.target, "target");
        QTEST(a.hit, "hit");
        QCOMPARE(a.mover, PieceColor::White);
        if (a.hit)
            QCOMPARE(a.victim, PieceColor::Black);
    }
    if (kind == BoardAnimation::Compound)
        QTEST(a.backward, "backward");
    // These numbers belong to the one HitUndo row of the table. A second such row with other
    // points would need columns of its own.
    if (kind == BoardAnimation::HitUndo) {
        QCOMPARE(a.hit_point, 3);
        QCOMPARE(a.attacker_origin, 0);
        QCOMPARE(a.mover, PieceColor::White);
        QCOMPARE(a.victim, PieceColor::Black);
    }
}

// The guiless main starts only a core application, which is enough because no window or item is
// created.
QTEST_GUILESS_MAIN(TestBackgammonBoardExplain)
#include "test_backgammon_board_explain.moc"
