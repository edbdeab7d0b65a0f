#pragma once

// The bench's positions: the built-in suite and the BOARD-form files that hold positions.

#include <vector>

#include "bench/bench_runner.h"

namespace quintet {

/// The built-in bench suite: quiet positions from games of the engine against itself and against a random
/// mover, each from the side to move (1 its stones, 2 the other side's).
std::vector<BenchPosition> BenchSuite();

/// The positions of the suite with the given names, in the order given; names not in the suite are skipped.
std::vector<BenchPosition> BenchSuitePositions(const std::vector<std::string>& names);

}  // namespace quintet
