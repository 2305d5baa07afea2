// vavodor-peer-inputs: what the Doom-format peer renderers need to draw the same views as
// vavodor-render: where to stand on a map of a WAD, a PWAD that puts the player there, and a demo
// that turns on the spot.
//
//   vavodor-peer-inputs points WAD MAP COUNT         "X Y ANGLE" lines: map units, degrees
//   vavodor-peer-inputs pwad WAD MAP X Y ANGLE OUT   the map with one thing, the player 1 start
//   vavodor-peer-inputs demo MAP TICS TURN OUT       a demo that turns TURN/65536 of a circle a tic
//   vavodor-peer-inputs time LOG COMMAND...          runs COMMAND, its output into LOG, and prints
//                                                    "CPU_SECONDS EXIT_STATUS WALL_SECONDS"
//
// The points are things of the map itself, so they stand inside it: the player 1 start, then the
// thing farthest from those chosen so far, until COUNT are chosen. The PWAD copies every lump of
// the map and replaces its THINGS with the one start, so the monsters and items are gone and a
// frame is the renderer's work and little else. The demo is of the long-tics format (version byte
// 111, a 16-bit turn a tic), which turns by any angle; the short format rounds a turn to 256/65536.
// The time of a command is the processor time (user and system) of its process and all its
// threads, so the time a game spends asleep, or waiting for a core it shares, is not counted.
// The wall-clock time is printed too, for a renderer drawing on several cores at once, whose
// processor time is the sum over its threads.
// Errors give one line on stderr and exit status 1.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/little_endian.h"

namespace {

// The lumps of a map, after its marker, in the order the format fixes.
constexpr const char* kMapLumps[] = {"THINGS",   "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",
                                     "SSECTORS", "NODES",    "SECTORS",  "REJECT",   "BLOCKMAP"};
constexpr size_t kThingBytes = 10;  // x, y, angle (degrees), type, flags: 16 bits each
constexpr uint16_t kPlayer1Start = 1;
constexpr uint16_t kAllSkills = 7;  // flags: present at every skill level

struct Lump {
  std::string name;
  std::vector<uint8_t> bytes;
};

struct Point {
  int32_t x = 0;  // map units
  int32_t y = 0;
  int32_t angle = 0;  // degrees, counterclockwise from east
};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "vavodor-peer-inputs: %s\n", message.c_str());
  std::exit(1);
}

int16_t DecodeI16(const uint8_t* p) {
  return static_cast<int16_t>(vavodor::DecodeU16(p));
}

void AppendU16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void AppendName(std::vector<uint8_t>& out, const std::string& name) {
  for (size_t i = 0; i < 8; ++i) {
    out.push_back(i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
  }
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Fail(path + ": cannot open: " + std::strerror(errno));
  }
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    Fail(path + ": cannot write");
  }
}

std::string Upper(std::string text) {
  for (char& c : text) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return text;
}

// The marker and the lumps of map (its name, e.g. "MAP01" or "E1M1") in the WAD at path; the
// last map of that name, as the games take the last lump of a name.
std::vector<Lump> ReadMap(const std::string& path, const std::string& map) {
  const std::vector<uint8_t> wad = ReadFile(path);
  if (wad.size() < 12 ||
      (std::memcmp(wad.data(), "IWAD", 4) != 0 && std::memcmp(wad.data(), "PWAD", 4) != 0)) {
    Fail(path + ": not a WAD (no IWAD or PWAD header)");
  }
  const uint32_t count = vavodor::DecodeU32(wad.data() + 4);
  const uint32_t directory = vavodor::DecodeU32(wad.data() + 8);
  if (directory > wad.size() || count > (wad.size() - directory) / 16) {
    Fail(path + ": the directory (" + std::to_string(count) + " entries at " +
         std::to_string(directory) + ") lies past the end of the file");
  }
  const auto entry = [&](uint32_t i, std::string& name) -> Lump {
    const uint8_t* e = wad.data() + directory + size_t{i} * 16;
    const uint32_t offset = vavodor::DecodeU32(e);
    const uint32_t size = vavodor::DecodeU32(e + 4);
    name.assign(reinterpret_cast<const char*>(e + 8),
                strnlen(reinterpret_cast<const char*>(e + 8), 8));
    if (offset > wad.size() || size > wad.size() - offset) {
      Fail(path + ": lump " + std::to_string(i) + " (" + name + ") lies past the end of the file");
    }
    return Lump{name, std::vector<uint8_t>(wad.begin() + offset, wad.begin() + offset + size)};
  };
  const std::string wanted = Upper(map);
  std::string name;
  for (uint32_t i = count; i-- > 0;) {
    entry(i, name);
    if (Upper(name) != wanted) {
      continue;
    }
    std::vector<Lump> lumps{entry(i, name)};
    for (size_t k = 0; k < std::size(kMapLumps); ++k) {
      if (i + 1 + k >= count) {
        Fail(path + ": map " + wanted + " ends before its " + kMapLumps[k] + " lump");
      }
      Lump lump = entry(static_cast<uint32_t>(i + 1 + k), name);
      if (Upper(lump.name) != kMapLumps[k]) {
        Fail(path + ": map " + wanted + " has " + lump.name + " where its " + kMapLumps[k] +
             " lump belongs");
      }
      lumps.push_back(std::move(lump));
    }
    return lumps;
  }
  Fail(path + ": no map " + wanted);
}

std::vector<Point> Things(const std::string& path, const std::string& map,
                          const std::vector<Lump>& lumps) {
  const std::vector<uint8_t>& things = lumps[1].bytes;
  if (things.size() % kThingBytes != 0) {
    Fail(path + ": " + map + " THINGS is " + std::to_string(things.size()) +
         " bytes, not a whole number of things");
  }
  std::vector<Point> points;
  std::vector<Point> starts;
  for (size_t at = 0; at < things.size(); at += kThingBytes) {
    const uint8_t* t = things.data() + at;
    const Point point{DecodeI16(t), DecodeI16(t + 2), DecodeI16(t + 4)};
    (vavodor::DecodeU16(t + 6) == kPlayer1Start ? starts : points).push_back(point);
  }
  if (starts.empty()) {
    Fail(path + ": " + map + " has no player 1 start");
  }
  points.insert(points.begin(), starts.front());
  return points;
}

// The player 1 start first, then each time the thing whose nearest chosen point is farthest.
std::vector<Point> SpreadPoints(const std::vector<Point>& things, size_t count) {
  std::vector<Point> chosen{things.front()};
  std::vector<double> nearest(things.size(), std::numeric_limits<double>::infinity());
  while (chosen.size() < std::min(count, things.size())) {
    const Point& last = chosen.back();
    size_t best = 0;
    for (size_t i = 0; i < things.size(); ++i) {
      nearest[i] = std::min(nearest[i], std::hypot(static_cast<double>(things[i].x - last.x),
                                                   static_cast<double>(things[i].y - last.y)));
      if (nearest[i] > nearest[best]) {
        best = i;
      }
    }
    if (nearest[best] == 0.0) {
      break;  // no thing left at a new place
    }
    chosen.push_back(things[best]);
  }
  return chosen;
}

int64_t Number(const std::string& text, int64_t low, int64_t high, const char* what) {
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno != 0 || value < low || value > high) {
    Fail(std::string(what) + " " + text + ": expected a whole number from " + std::to_string(low) +
         " to " + std::to_string(high));
  }
  return value;
}

void WritePwad(const std::string& path, const std::vector<Lump>& map, const Point& start) {
  std::vector<Lump> lumps = map;
  std::vector<uint8_t>& things = lumps[1].bytes;
  things.clear();
  AppendU16(things, static_cast<uint16_t>(start.x));
  AppendU16(things, static_cast<uint16_t>(start.y));
  AppendU16(things, static_cast<uint16_t>(start.angle));
  AppendU16(things, kPlayer1Start);
  AppendU16(things, kAllSkills);
  std::vector<uint8_t> out = {'P', 'W', 'A', 'D'};
  vavodor::AppendU32(out, static_cast<uint32_t>(lumps.size()));
  vavodor::AppendU32(out, 0);  // the directory's offset, known once the lumps are written
  std::vector<uint32_t> offsets;
  for (const Lump& lump : lumps) {
    offsets.push_back(static_cast<uint32_t>(out.size()));
    out.insert(out.end(), lump.bytes.begin(), lump.bytes.end());
  }
  vavodor::EncodeU32(out.data() + 8, static_cast<uint32_t>(out.size()));
  for (size_t i = 0; i < lumps.size(); ++i) {
    vavodor::AppendU32(out, offsets[i]);
    vavodor::AppendU32(out, static_cast<uint32_t>(lumps[i].bytes.size()));
    AppendName(out, lumps[i].name);
  }
  WriteFile(path, out);
}

// Episode and map numbers of "MAPxx" (episode 1) or "ExMy".
void MapNumbers(const std::string& map, uint8_t& episode, uint8_t& number) {
  const std::string name = Upper(map);
  if (name.size() == 5 && name.rfind("MAP", 0) == 0) {
    episode = 1;
    number = static_cast<uint8_t>(Number(name.substr(3), 1, 99, "map"));
    return;
  }
  if (name.size() == 4 && name[0] == 'E' && name[2] == 'M') {
    episode = static_cast<uint8_t>(Number(name.substr(1, 1), 1, 9, "episode"));
    number = static_cast<uint8_t>(Number(name.substr(3, 1), 1, 9, "map"));
    return;
  }
  Fail("map " + map + ": expected MAPxx or ExMy");
}

void WriteDemo(const std::string& path, const std::string& map, int64_t tics, int32_t turn) {
  uint8_t episode = 1;
  uint8_t number = 1;
  MapNumbers(map, episode, number);
  std::vector<uint8_t> out = {
      111,  // version: 1.91, long tics
      2,    // skill: the third (it matters nothing without monsters)
      episode, number,
      0,                      // deathmatch
      0,                      // respawn
      0,                      // fast
      1,                      // no monsters
      0,                      // the player whose view is shown
      1,       0,      0, 0,  // players in the game
  };
  for (int64_t i = 0; i < tics; ++i) {
    out.push_back(0);  // forward move
    out.push_back(0);  // side move
    AppendU16(out, static_cast<uint16_t>(turn));
    out.push_back(0);  // buttons
  }
  out.push_back(0x80);  // the end of the demo
  WriteFile(path, out);
}

int TimeCommand(const std::string& log, char** command) {
  const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) {
    Fail(log + ": cannot write: " + std::strerror(errno));
  }
  const auto begin = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child < 0) {
    Fail(std::string("cannot start ") + command[0] + ": " + std::strerror(errno));
  }
  if (child == 0) {
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    const int in = open("/dev/null", O_RDONLY);
    dup2(in, STDIN_FILENO);
    execvp(command[0], command);
    std::fprintf(stderr, "vavodor-peer-inputs: cannot run %s: %s\n", command[0],
                 std::strerror(errno));
    _exit(127);
  }
  close(out);
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) {
    Fail(std::string("lost ") + command[0] + ": " + std::strerror(errno));
  }
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6;
  };
  const int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::printf("%.6f %d %.6f\n", seconds(usage.ru_utime) + seconds(usage.ru_stime), exitStatus,
              wall);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const std::string command = args.empty() ? "" : args[0];
  if (command == "points" && args.size() == 4) {
    const std::vector<Lump> map = ReadMap(args[1], args[2]);
    const size_t count = static_cast<size_t>(Number(args[3], 1, 1000, "count"));
    for (const Point& p : SpreadPoints(Things(args[1], args[2], map), count)) {
      std::printf("%d %d %d\n", p.x, p.y, p.angle);
    }
    return 0;
  }
  if (command == "pwad" && args.size() == 7) {
    const Point start{static_cast<int32_t>(Number(args[3], -32768, 32767, "x")),
                      static_cast<int32_t>(Number(args[4], -32768, 32767, "y")),
                      static_cast<int32_t>(Number(args[5], -360, 360, "angle"))};
    WritePwad(args[6], ReadMap(args[1], args[2]), start);
    return 0;
  }
  if (command == "demo" && args.size() == 5) {
    WriteDemo(args[4], args[1], Number(args[2], 1, 1'000'000, "tics"),
              static_cast<int32_t>(Number(args[3], -32768, 32767, "turn")));
    return 0;
  }
  if (command == "time" && args.size() >= 3) {
    return TimeCommand(args[1], argv + 3);
  }
  std::fprintf(stderr,
               "usage: vavodor-peer-inputs points WAD MAP COUNT\n"
               "       vavodor-peer-inputs pwad WAD MAP X Y ANGLE OUT\n"
               "       vavodor-peer-inputs demo MAP TICS TURN OUT\n"
               "       vavodor-peer-inputs time LOG COMMAND...\n");
  return 1;
}
