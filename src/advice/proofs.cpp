/*
 * Answers win questions for the advice by driving one threat solver. Each search starts on a fresh
 * solver table, tries a search by fours and then one by threats within the node budgets, and turns
 * the solver's bordered squares back into protocol squares (one less on each axis). Search keeps
 * its answers in a ring of eight entries, keyed by an FNV-1a hash and checked against the stored
 * board, so a position asked twice is solved once. Saves, FindDefence and FindSavingMove call one
 * another to judge a defender's move, following the defender's own fours down to a given depth.
 */
#include "advice/proofs.h"

#include <algorithm>

#include "advice/threat_shapes.h"
#include "board/five_in_row.h"
#include "game/colours.h"

namespace quintet {
namespace {

// Protocol squares count from 0, while the board has a border ring, so each play-area coordinate
// is one more on both axes.
BoardSquare OnBoard(ProtocolSquare square) { return {square.x + 1, square.y + 1}; }

// InPlayArea is checked before at(), so a square off the play area counts as not empty and is
// never read.
bool IsEmpty(const Board& board, ProtocolSquare square) {
  return InPlayArea(square.x + 1, square.y + 1) && board.at(square.x + 1, square.y + 1) == EMPTY;
}

// Takes the board by value: the caller's board is left as it was, and the copy with the stone is
// returned.
Board WithStone(Board board, int32_t colour, ProtocolSquare square) {
  board.at(square.x + 1, square.y + 1) = colour;
  return board;
}

// Compares only the squares PositionKey hashes, so the border ring never decides whether a kept
// answer matches.
bool SamePlayArea(const Board& a, const Board& b) {
  for (int32_t x = kPlayFirst; x <= kPlayLast; ++x) {
    for (int32_t y = kPlayFirst; y <= kPlayLast; ++y) {
      if (a.at(x, y) != b.at(x, y)) return false;
    }
  }
  return true;
}

}  // namespace

/// The stones of the play area and who is to attack, as one number (FNV-1a).
uint64_t Prover::PositionKey(const Board& board, int32_t attacker) {
  // The attacker is mixed into the offset basis, then each play-area cell is folded in with x
  // outer and y inner; keys match only while this order stays the same.
  uint64_t key = 14695981039346656037ULL ^ static_cast<uint64_t>(attacker);
  for (int32_t x = kPlayFirst; x <= kPlayLast; ++x) {
    for (int32_t y = kPlayFirst; y <= kPlayLast; ++y) {
      key = (key ^ static_cast<uint64_t>(board.at(x, y))) * 1099511628211ULL;
    }
  }
  return key;
}

// Takes the next ring slot as Search does, but under the caller's key; Search still checks
// attacker and board, so the kept win answers only its own position. ran_out is left false.
void Prover::KeepAnswerForTest(uint64_t key, const Board& board, int32_t attacker, std::optional<ProvenWin> win) {
  known_[next_known_] = {key, board, attacker, std::move(win)};
  // After eight answers the ring wraps and overwrites the oldest.
  next_known_ = (next_known_ + 1) % known_.size();
}

// Even indexes are the winner's stones and odd ones the defender's replies, in brackets: a line of
// p0, p1, p2 reads "p0 (p1) p2".
std::string ProvenLineText(const std::vector<ProtocolSquare>& line) {
  std::string text;
  for (size_t i = 0; i < line.size(); ++i) {
    if (i > 0) text += ' ';
    if (i % 2 == 1) text += '(';
    text += SquareName(line[i]);
    if (i % 2 == 1) text += ')';
  }
  return text;
}

std::string ProvenWinText(const ProvenWin& win) {
  return ColourName(win.winner) + " wins by force in " + std::to_string(win.winner_stones) + ": " +
         ProvenLineText(win.line);
}

// Steps over the winner's moves only; each one after the first is named with the defender reply
// just before it.
std::string ForcedWinWords(const ProvenWin& win) {
  std::string text = ColourName(win.winner) + " wins by force: ";
  for (size_t i = 0; i < win.line.size(); i += 2) {
    if (i > 0) text += ", then ";
    text += SquareName(win.line[i]);
    if (i > 0) text += " after " + ColourName(OtherColour(win.winner)) + "'s " + SquareName(win.line[i - 1]);
  }
  return text;
}

// A comma goes before a digit when the digits left from it number a multiple of three: 40000 gives
// "40,000". A leading minus never takes one: -123 stays "-123", while -1234 gives "-1,234".
std::string NodesText(int64_t nodes) {
  const std::string digits = std::to_string(nodes);
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    const size_t left = digits.size() - i;
    if (i > 0 && digits[i - 1] != '-' && left % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

std::string ClaimName(Claim claim) {
  switch (claim) {
    case Claim::kProven: return "proven";
    case Claim::kWithinBudget: return "no-proof-within-budget";
    case Claim::kSearchedToEnd: return "searched-to-end";
  }
  // Reached only for a value outside the listed claims.
  return "";
}

Prover::Prover(ProofBudget budget) : budget_(budget) {
  // The review's lines are those a search without stored wins finds.
  solver_.UseStoredWins(false);
}

// The result's nodes count toward the total whether or not a win was found, and *ran_out is only
// ever set to true, so one flag gathers both searches of a question.
std::optional<ProvenWin> Prover::Answer(const SolverResult& result, int32_t attacker, bool* ran_out) {
  nodes_spent_ += result.nodes;
  if (ran_out != nullptr && result.budget_ran_out) *ran_out = true;
  if (!result.proven_win) return std::nullopt;
  ProvenWin win;
  win.winner = attacker;
  win.winner_stones = result.winner_stones;
  for (const BoardSquare& square : result.line) win.line.push_back({square.x - 1, square.y - 1});
  for (const BoardSquare& square : result.defence_squares) win.defence_squares.push_back({square.x - 1, square.y - 1});
  return win;
}

// A kept answer needs the same key, the same attacker and an equal play area; a key of 0 never
// matches, so the ring's unused slots answer nothing.
WinSearch Prover::Search(const Board& board, int32_t attacker) {
  const uint64_t key = PositionKey(board, attacker);
  for (const Known& known : known_) {
    if (known.key == key && key != 0 && known.attacker == attacker && SamePlayArea(known.board, board))
      return {known.win, known.ran_out};
  }
  // Each question on a table of its own: an answer never depends on the questions asked before it.
  bool ran_out = false;
  solver_.NewTable();
  std::optional<ProvenWin> win =
      Answer(solver_.Solve(board, attacker, SolverMode::kFours, {budget_.four_nodes}), attacker, &ran_out);
  // The threat search runs only when the search by fours found no win.
  if (!win) {
    solver_.NewTable();
    win = Answer(solver_.Solve(board, attacker, SolverMode::kThreats, {budget_.threat_nodes}), attacker, &ran_out);
  }
  // ran_out is kept only without a win: a win found by threats after the fours search ran out is a
  // plain win.
  known_[next_known_] = {key, board, attacker, win, ran_out && !win};
  next_known_ = (next_known_ + 1) % known_.size();
  return {win, ran_out && !win};
}

std::optional<ProvenWin> Prover::ShortestWin(const Board& board, int32_t attacker) {
  std::optional<ProvenWin> win = Win(board, attacker);
  // Win may come from the ring; a win of one or two stones is returned as it is.
  if (!win || win->winner_stones <= 2) return win;
  solver_.NewTable();
  std::optional<ProvenWin> threats =
      Answer(solver_.Solve(board, attacker, SolverMode::kThreats, {budget_.threat_nodes}), attacker);
  // The threat win replaces the first only when it is strictly shorter; on a tie the first is
  // kept.
  if (threats && threats->winner_stones < win->winner_stones) return threats;
  return win;
}

// Not kept in the ring; SolveAfter is given the attacker's stone on the move, and the search by
// fours again comes before the one by threats.
std::optional<ProvenWin> Prover::WinStartingWith(const Board& board, int32_t attacker, ProtocolSquare move) {
  if (!IsEmpty(board, move)) return std::nullopt;
  solver_.NewTable();
  std::optional<ProvenWin> win =
      Answer(solver_.SolveAfter(board, attacker, OnBoard(move), SolverMode::kFours, {budget_.four_nodes}), attacker);
  if (!win) {
    solver_.NewTable();
    win = Answer(solver_.SolveAfter(board, attacker, OnBoard(move), SolverMode::kThreats, {budget_.threat_nodes}),
                 attacker);
  }
  return win;
}

// With fours 2, Saves calls FindDefence with 1, which calls Saves with 1, then FindDefence with 0,
// whose Saves stops on a four: at most two fours in a row are followed.
SaveCheck Prover::Saves(const Board& board, int32_t mover, ProtocolSquare move, int32_t fours) {
  if (!IsEmpty(board, move)) return {};
  const int32_t opponent = OtherColour(mover);
  if (CompletesFive(board, mover, move.x + 1, move.y + 1)) return {true, false};
  const Board after = WithStone(board, mover, move);
  if (!FindThreats(after, opponent).five_squares.empty()) return {};  // the opponent completes five
  const std::vector<ProtocolSquare> fives = FindThreats(after, mover).five_squares;
  // The opponent's one stone cannot take both five squares.
  if (fives.size() >= 2) return {true, false};
  if (fives.empty()) {
    const WinSearch search = Search(after, opponent);
    return {!search.win, search.ran_out};
  }
  // A four: the opponent must take its five square, and the mover is to play again.
  if (fours == 0) return {};
  // The opponent's stone goes on the mover's only five square.
  const Board blocked = WithStone(after, opponent, fives.front());
  const Defence defence = FindDefence(blocked, mover, std::nullopt, std::nullopt, fours - 1);
  // The second Search is answered from the ring, since FindDefence has just asked the same
  // position.
  if (!defence.threat) return {true, Search(blocked, opponent).ran_out};
  return {defence.saving_move.has_value(), defence.saving_ran_out};
}

void Prover::FindSavingMove(const Board& board, int32_t mover, std::optional<ProtocolSquare> first,
                            std::optional<ProtocolSquare> except, int32_t fours_left, Defence& defence) {
  // Order: `first`, then the squares the opponent's proof stands on, then the mover's fours; the
  // first move that saves ends the loop.
  std::vector<ProtocolSquare> candidates;
  if (first) candidates.push_back(*first);
  candidates.insert(candidates.end(), defence.threat->defence_squares.begin(), defence.threat->defence_squares.end());
  const std::vector<ProtocolSquare> fours = FourSquares(board, mover);
  candidates.insert(candidates.end(), fours.begin(), fours.end());
  std::vector<ProtocolSquare> tried;
  for (const ProtocolSquare& candidate : candidates) {
    if (except && candidate == *except) continue;
    if (std::find(tried.begin(), tried.end(), candidate) != tried.end()) continue;
    tried.push_back(candidate);
    const SaveCheck check = Saves(board, mover, candidate, fours_left);
    if (!check.saves) continue;
    defence.saving_move = candidate;
    defence.saving_ran_out = check.ran_out;
    break;
  }
  // The move kept out is one the caller knows to lose (the move played): it counts as tried.
  if (except && std::find(tried.begin(), tried.end(), *except) == tried.end()) tried.push_back(*except);
  // Counts each distinct square tried once, plus `except`.
  defence.tried = static_cast<int32_t>(tried.size());
  if (defence.saving_move) return;
  // The opponent holds a five square and the mover none: every move but one on that square lets the five be
  // made, and with two such squares one stone cannot take both.
  const std::vector<ProtocolSquare> opponent_fives = FindThreats(board, OtherColour(mover)).five_squares;
  defence.lost_by_rules = !opponent_fives.empty() && FindThreats(board, mover).five_squares.empty() &&
                          (opponent_fives.size() >= 2 ||
                           std::all_of(opponent_fives.begin(), opponent_fives.end(), [&tried](ProtocolSquare square) {
                             return std::find(tried.begin(), tried.end(), square) != tried.end();
                           }));
}

Defence Prover::FindDefence(const Board& board, int32_t mover, std::optional<ProtocolSquare> first,
                            std::optional<ProtocolSquare> except, int32_t fours) {
  // The opponent's win is asked with the opponent to move, as if the mover passed; with no win,
  // tried stays 0 and Lost() is false.
  Defence defence;
  defence.threat = Win(board, OtherColour(mover));
  if (defence.threat) FindSavingMove(board, mover, first, except, fours, defence);
  return defence;
}

}  // namespace quintet
