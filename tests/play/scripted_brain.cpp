// A tiny brain for the tests of quintet-play. Its first argument chooses how it answers a move request:
//   steady    the first free square, row by row from the top left corner
//   five      the square that makes five of its own stones in a row when there is one, else as steady;
//             it tells its stones from the opponent's as TURN and BOARD say
//   slow      as steady, after 100 ms
//   longline  a line of 100000 bytes
//   slowstart as steady, but it reads nothing for its first 5 seconds
//   occupied  the square the opponent has just played (10,10 when it opens)
//   offboard  20,3
//   garbage   an unreadable line
//   escapes   an unreadable line that would set the terminal's title and clear the screen
//   crash     ends with exit code 3 instead
//   silent    nothing at all
//   chatter   MESSAGE lines without end, and no move
// It answers START, TAKEBACK and RESTART with OK and ends on END or the end of its input. A second
// argument names a file that it writes its process id to, so a test can see that it has gone.
// "--log FILE", anywhere after the mode, appends to FILE each line it reads ("< " before it) and each
// line it writes ("> " before it, once the line is in the pipe), so a test can see what it was told.

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr int kFree = 0;
constexpr int kOwn = 1;
constexpr int kOpponent = 2;

std::array<std::array<int, 20>, 20> stones{};
int last_x = 10;
int last_y = 10;
std::ofstream log_file;

void Reply(const std::string& line) {
  std::cout << line << "\r\n" << std::flush;
  if (log_file.is_open()) log_file << "> " << line << "\n" << std::flush;
}

/// Puts the stone ("x,y", or "x,y,who" on a BOARD line, who 1 for its own) on the square.
void Take(const std::string& text, int stone) {
  int x = -1;
  int y = -1;
  int who = 0;
  const int fields = std::sscanf(text.c_str(), "%d,%d,%d", &x, &y, &who);
  if (fields < 2 || x < 0 || x >= 20 || y < 0 || y >= 20) return;
  stones[x][y] = fields == 3 ? (who == 1 ? kOwn : kOpponent) : stone;
  last_x = x;
  last_y = y;
}

/// Its own stones in a row through the square, counted in one direction and its opposite.
int RunThrough(int x, int y, int dx, int dy) {
  int run = 1;
  for (const int sign : {1, -1}) {
    for (int cx = x + sign * dx, cy = y + sign * dy; cx >= 0 && cx < 20 && cy >= 0 && cy < 20 && stones[cx][cy] == kOwn;
         cx += sign * dx, cy += sign * dy) {
      ++run;
    }
  }
  return run;
}

bool MakesFive(int x, int y) {
  const int directions[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
  for (const auto& d : directions) {
    if (RunThrough(x, y, d[0], d[1]) >= 5) return true;
  }
  return false;
}

void Play(int x, int y) {
  stones[x][y] = kOwn;
  Reply(std::to_string(x) + "," + std::to_string(y));
}

void Move(std::string_view mode) {
  if (mode == "occupied") return Reply(std::to_string(last_x) + "," + std::to_string(last_y));
  if (mode == "offboard") return Reply("20,3");
  if (mode == "garbage") return Reply("I resign?");
  if (mode == "escapes") return Reply("\x1b]0;pwned\x07\x1b[2Jzz");
  if (mode == "crash") std::exit(3);
  if (mode == "silent") return;
  if (mode == "chatter") {
    for (;;) Reply("MESSAGE still thinking");
  }
  if (mode == "longline") return Reply(std::string(100000, '7'));
  if (mode == "slow") std::this_thread::sleep_for(std::chrono::milliseconds(100));
  for (int y = 0; mode == "five" && y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      if (stones[x][y] == kFree && MakesFive(x, y)) return Play(x, y);
    }
  }
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      if (stones[x][y] == kFree) return Play(x, y);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--log" && i + 1 < argc) {
      log_file.open(argv[++i], std::ios::app);
    } else {
      positional.emplace_back(argv[i]);
    }
  }
  const std::string mode = positional.empty() ? "steady" : positional[0];
  if (positional.size() > 1) std::ofstream(positional[1]) << getpid() << "\n";
  if (mode == "slowstart") std::this_thread::sleep_for(std::chrono::seconds(5));
  bool board_mode = false;
  for (std::string line; std::getline(std::cin, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (log_file.is_open()) log_file << "< " << line << "\n" << std::flush;
    const std::string word = line.substr(0, line.find(' '));
    const std::string rest = line.size() > word.size() ? line.substr(word.size() + 1) : "";
    if (word == "END") return 0;
    if (word == "START" || word == "RESTART") {
      stones = {};
      Reply("OK");
    } else if (word == "TAKEBACK") {
      Take(rest, kFree);
      Reply("OK");
    } else if (word == "BEGIN") {
      Move(mode);
    } else if (word == "TURN") {
      Take(rest, kOpponent);
      Move(mode);
    } else if (word == "BOARD") {
      board_mode = true;
      stones = {};
    } else if (word == "DONE") {
      board_mode = false;
      Move(mode);
    } else if (board_mode) {
      Take(line, kOpponent);
    }
  }
  return 0;
}
