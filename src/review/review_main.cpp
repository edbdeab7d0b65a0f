// quintet-review: the review of a game record, move by move, from the engine library in process.
#include <iostream>
#include <string>
#include <vector>

#include "platform/terminal.h"
#include "review/review_command.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return quintet::RunReviewCommand(arguments, std::cout, std::cerr, quintet::StandardErrorIsTerminal());
}
