#pragma once

// The solver's table: the positions it failed to win and the attacks it won, kept apart, for a decision.

#include <cstdint>
#include <vector>

#include "board/board.h"
#include "solver/threat_solver.h"

namespace quintet {

/// Failures and wins of the solver's searches, each in 65,536 entries keyed by the stones' Zobrist key with
/// marks for the side searching, the mode and the kind of search. Entries of an earlier generation count
/// as empty: a new generation serves a new decision.
class SolverTable {
 public:
  static constexpr size_t kEntries = size_t{1} << 16;
  static constexpr int16_t kAnyDepth = 1000;  // a failure that no deeper search would turn into a win

  /// A position, the side to move searching for its win by a mode, in an attack or a search of the
  /// defender's fours: none within depth attacker moves (kAnyDepth: at any depth), or in a search of the
  /// defender's fours a win within depth.
  struct Failure {
    uint64_t key = 0;
    uint32_t generation = 0;
    int16_t depth = 0;
    bool win = false;
  };

  /// An attack's win within depth, with its first move, found with `near` the attacker's last stone. Only a
  /// search at the same depth from the same last stone tries the move first, so the line is the one that
  /// search finds anyway; the move is searched, never trusted. Kept apart from the failures, so that storing
  /// a win never pushes one out.
  struct Win {
    uint64_t key = 0;
    uint32_t generation = 0;
    int16_t depth = 0;
    int16_t near = -1;
    uint16_t move = 0;
  };

  SolverTable() : failures_(kEntries), wins_(kEntries) {}

  /// The key of the stones (Zobrist) with `colour` searching by `mode`, `counter` in a search of the
  /// defender's fours. The side's and the mode's marks leave the low bits, and so the slot, as they are.
  static uint64_t Key(uint64_t stones, int32_t colour, SolverMode mode, bool counter) {
    return stones ^ (colour == WHITE ? 0xD1B5'4A32'D192'0000ULL : 0) ^
           (mode == SolverMode::kThreats ? 0x8CB9'2BA7'2F3D'0000ULL : 0) ^ (counter ? 0x9E37'79B9'7F4A'7C15ULL : 0);
  }

  Failure& FailureAt(uint64_t key) { return failures_[key & (kEntries - 1)]; }
  Win& WinAt(uint64_t key) { return wins_[key & (kEntries - 1)]; }
  uint32_t Generation() const { return generation_; }
  void NewGeneration() { ++generation_; }

 private:
  std::vector<Failure> failures_;
  std::vector<Win> wins_;
  uint32_t generation_ = 1;
};

}  // namespace quintet
