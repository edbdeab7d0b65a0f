// A tiny brain for the tests of quintet-play. Its first argument chooses how it answers a move request:
//   steady    the first free square, row by row from the top left corner
//   slow      as steady, after 100 ms
//   longline  a line of 100000 bytes
//   slowstart as steady, but it reads nothing for its first 5 seconds
//   occupied  the square the opponent has just played (10,10 when it opens)
//   offboard  20,3
//   garbage   an unreadable line
//   crash     ends with exit code 3 instead
//   silent    nothing at all
// It answers START, TAKEBACK and RESTART with OK and ends on END or the end of its input. A second
// argument names a file that it writes its process id to, so a test can see that it has gone.

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

namespace {

std::array<std::array<bool, 20>, 20> taken{};
int last_x = 10;
int last_y = 10;

void Reply(const std::string& line) { std::cout << line << "\r\n" << std::flush; }

void Take(const std::string& text, bool stone) {
  int x = -1;
  int y = -1;
  if (std::sscanf(text.c_str(), "%d,%d", &x, &y) != 2 || x < 0 || x >= 20 || y < 0 || y >= 20) return;
  taken[x][y] = stone;
  last_x = x;
  last_y = y;
}

void Move(std::string_view mode) {
  if (mode == "occupied") return Reply(std::to_string(last_x) + "," + std::to_string(last_y));
  if (mode == "offboard") return Reply("20,3");
  if (mode == "garbage") return Reply("I resign?");
  if (mode == "crash") std::exit(3);
  if (mode == "silent") return;
  if (mode == "longline") return Reply(std::string(100000, '7'));
  if (mode == "slow") std::this_thread::sleep_for(std::chrono::milliseconds(100));
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      if (taken[x][y]) continue;
      taken[x][y] = true;
      return Reply(std::to_string(x) + "," + std::to_string(y));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "steady";
  if (argc > 2) std::ofstream(argv[2]) << getpid() << "\n";
  if (mode == "slowstart") std::this_thread::sleep_for(std::chrono::seconds(5));
  bool board_mode = false;
  for (std::string line; std::getline(std::cin, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string word = line.substr(0, line.find(' '));
    const std::string rest = line.size() > word.size() ? line.substr(word.size() + 1) : "";
    if (word == "END") return 0;
    if (word == "START" || word == "RESTART") {
      taken = {};
      Reply("OK");
    } else if (word == "TAKEBACK") {
      Take(rest, false);
      Reply("OK");
    } else if (word == "BEGIN") {
      Move(mode);
    } else if (word == "TURN") {
      Take(rest, true);
      Move(mode);
    } else if (word == "BOARD") {
      board_mode = true;
    } else if (word == "DONE") {
      board_mode = false;
      Move(mode);
    } else if (board_mode) {
      Take(line, true);
    }
  }
  return 0;
}
