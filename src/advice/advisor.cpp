/*
 * Runs the engine's move search in process under fixed conditions and packs its decision, the
 * solver's proof and a description of the move into Advice. An Advisor owns one EngineState built
 * over its stopped clock, its generator and its worker launcher. Advise resets the board, the
 * table, the seed and the timing before each Think, so the answer depends only on the position.
 * Hint makes its own Advisor and calls Advise. It then asks the Prover for the shortest win or for
 * a defence, may swap the engine's move for that one, and puts the proof into words.
 */
#include "advice/advisor.h"

#include <algorithm>
#include <limits>
#include <span>

#include "decision/think.h"
#include "game/referee.h"

namespace quintet {
namespace {

// Words are chosen in order: the side to move's own proof; otherwise a lost position with the
// threat; otherwise the threat with its saving move; otherwise empty. `question_nodes` is the
// budget quoted when the saving search ran out.
std::string HintProofWords(const Advice& advice, int64_t question_nodes) {
  const Defence& defence = advice.defence;
  if (advice.proof) return ForcedWinWords(*advice.proof);
  // When Lost() is true, `threat` is expected to be set, since it is dereferenced here.
  if (defence.Lost()) {
    const std::string lost = defence.ProvenLost()
                                 ? "The position is lost"
                                 : "No defence found among the " + std::to_string(defence.tried) + " moves tried";
    return lost + ": " + ForcedWinWords(*defence.threat);
  }
  if (!defence.threat || !defence.saving_move) return "";
  const std::string winner = ColourName(defence.threat->winner);
  std::string words = ForcedWinWords(*defence.threat);
  // Swaps the leading "<winner> wins" for "<winner> threatens to win". For White that replaces 5 +
  // 5 = 10 characters: "White wins by force: ..." becomes "White threatens to win by force: ...".
  words.replace(0, winner.size() + std::string(" wins").size(), winner + " threatens to win");
  const std::string move = SquareName(*defence.saving_move);
  // The search behind the saving move hit its node budget, so the claim is weakened and names that
  // budget.
  if (defence.saving_ran_out) {
    return words + "; after " + move + " the solver finds no forced win for " + winner + " (within " +
           NodesText(question_nodes) + " nodes)";
  }
  return words + "; " + move + " leaves " + winner + " no forced win";
}

}  // namespace

// Order matters: completing five scores 5 even without a search; otherwise an unsearched decision
// or one without candidates gives nothing.
std::optional<int32_t> DecisionScore(const DecisionRecord& decision) {
  if (decision.rule == DecisionRule::kOwnFive) return 5;
  if (!decision.searched || decision.candidates.empty()) return std::nullopt;
  // Starts at the int32 minimum so the first candidate sets the best; candidates are known to be
  // non-empty here.
  int32_t best = std::numeric_limits<int32_t>::min();
  for (const CandidateScore& candidate : decision.candidates) best = std::max(best, candidate.score);
  return AsEvaluation(best);
}

Advisor::Advisor(AdviceSettings settings) : settings_(settings), prover_(settings.proofs) {
  // The thread count is clamped to at least 1. Exactly 1 runs the workers inline, and any larger
  // count uses threads.
  settings_.search_threads = std::max(1, settings_.search_threads);
  if (settings_.search_threads == 1) {
    workers_ = std::make_unique<InlineLauncher>();
  } else {
    workers_ = std::make_unique<ThreadLauncher>();
  }
  // The state holds references to clock_, random_ and *workers_. These members are declared before
  // state_, so they are destroyed after it.
  state_ = std::make_unique<EngineState>(clock_, random_, *workers_, settings_.table_bytes, settings_.search_threads);
}

Advice Advisor::Advise(const std::vector<ProtocolSquare>& moves, size_t count) {
  Advice advice;
  // A count past the end is cut to the game's length; the side to move follows from how many moves
  // were played.
  count = std::min(count, moves.size());
  advice.colour = ColourOfMove(count);
  const Board game_board = BoardOfMoves(moves, count);
  // A game already won or drawn returns unavailable advice with only `colour` set.
  if (ResultAfter(game_board, std::span(moves).first(count)) != GameResult::kGoesOn) return advice;

  // The engine's stones are BLACK: the side to move's stones here.
  EngineState& state = *state_;
  ResetBoard(state.board);
  for (size_t i = 0; i < count; ++i) {
    // Engine board indexes are protocol coordinates plus one; any square outside the play area is
    // skipped.
    if (!InPlayArea(moves[i].x + 1, moves[i].y + 1)) continue;
    // The side to move always plays BLACK on the engine board, whatever its game colour, so the
    // decision's colours are mapped back at the outcome.
    state.board.at(moves[i].x + 1, moves[i].y + 1) = ColourOfMove(i) == advice.colour ? BLACK : WHITE;
  }
  // The table is cleared, the seed is reset, the time limit is made effectively endless and the
  // time-up flag is cleared; together these make repeat calls on a position decide alike.
  state.table.Clear();
  random_.Seed(kAdviceSeed);
  state.settings.TimeoutTurn = std::numeric_limits<int32_t>::max();
  state.settings.TurnStartTick = static_cast<int32_t>(clock_.TickCount());
  state.settings.TimeUpFlag.store(0);
  const int32_t depth = settings_.depth;
  const MoveSearch search = [&state, depth](int32_t x, int32_t y) {
    return SearchBestMove(state, x, y, nullptr, depth);
  };
  // Cleared so that nothing from the previous position's record reaches this one.
  state.last_decision = DecisionRecord{};
  Think(state, search, &state.last_decision);

  advice.available = true;
  advice.decision = state.last_decision;
  advice.move = advice.decision.move;
  advice.outcome = InGameColours(advice.decision.outcome, advice.colour);
  advice.proof = prover_.Win(game_board, advice.colour);
  // The decision's outcome wins; the proof's outcome fills in only when the decision has none.
  if (!advice.outcome && advice.proof) advice.outcome = advice.proof->AsOutcome();
  advice.words = DescribeMove(game_board, advice.colour, advice.move);
  return advice;
}

// BLACK in the engine's record maps to the side to move, and any other value maps to its opponent.
std::string AdviceColourName(const Advice& advice, int32_t engine_colour) {
  return ColourName(engine_colour == BLACK ? advice.colour : OtherColour(advice.colour));
}

Advice Hint(const std::vector<ProtocolSquare>& moves, AdviceSettings settings) {
  // A hint never searches shallower than the engine's own depth, even when the settings ask for
  // less.
  settings.depth = std::max(settings.depth, kSearchDepth);
  Advisor advisor(settings);
  Advice advice = advisor.Advise(moves, moves.size());
  if (!advice.available) return advice;
  const Board board = BoardOfMoves(moves, moves.size());
  std::optional<ProtocolSquare> hinted;
  if (advice.proof) {
    // The shorter win of the two searches, so the count after the defender's reply is never the larger.
    advice.proof = advisor.Proofs().ShortestWin(board, advice.colour);
    advice.outcome = advice.proof->AsOutcome();
    hinted = advice.proof->line.front();
  } else {
    // With no own proof, the Prover looks for a move that leaves the opponent no forced win, given
    // the engine's move as well.
    advice.defence = advisor.Proofs().FindDefence(board, advice.colour, advice.move);
    if (advice.defence.saving_move) hinted = advice.defence.saving_move;
    if (advice.defence.Lost()) advice.outcome = advice.defence.threat->AsOutcome();
  }
  // The move's words are redone only when the hinted move differs from the engine's choice.
  if (hinted && *hinted != advice.move) {
    advice.move = *hinted;
    advice.words = DescribeMove(board, advice.colour, advice.move);
  }
  // Built last, after the move, the proof and the defence are final.
  advice.proof_words = HintProofWords(advice, advisor.Proofs().QuestionNodes());
  return advice;
}

}  // namespace quintet
