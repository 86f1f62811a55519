/*
 * Keeps one log file and its frame rate totals in file-level state. OpenLog resets that state,
 * WriteLog and LogPerformance add lines, and CloseLog writes the summary from the accumulated
 * totals. Output goes through WriteRaw, which turns a short write into an exception.
 */
#include "LogManager.h"

#include <algorithm>
#include <cstdio>

#include "Errors.h"

namespace {

std::FILE* LogFile = nullptr;
std::string LogFileName;
int LogInterval = 120;
int LogTick = 0;
int LogLineId = 1;
int FpsSum = 1;
int FpsRejected = 0;

// A failed file operation closes the log (later writes do nothing) and raises the error.
[[noreturn]] void LogFailure(const char* what) {
  if (LogFile) std::fclose(LogFile);
  LogFile = nullptr;
  throw plat::GameError(std::string("Input/output error: ") + what + " the log file", LogFileName);
}

// LogFile must be open here; callers check that first.
void WriteRaw(const std::string& line) {
  static const char kLineEnd[] = "\r\n";
  if (std::fwrite(line.data(), 1, line.size(), LogFile) != line.size() ||
      std::fwrite(kLineEnd, 1, 2, LogFile) != 2)
    LogFailure("cannot write");
}

}  // namespace

void OpenLog(const std::string& fileName) {
  if (LogFile) std::fclose(LogFile);
  LogFileName = fileName;
  // Binary mode keeps the C library from translating the explicit CR LF.
  LogFile = std::fopen(fileName.c_str(), "wb");
  if (!LogFile) LogFailure("cannot create");
  LogTick = 0;
  LogLineId = 1;
  LogInterval = 120;
  FpsSum = 1;
  FpsRejected = 0;
  WriteRaw("Logovac\xED soubor");
}

void WriteLog(const std::string& line) {
  if (!LogFile) return;
  WriteRaw(line);
}

void LogPerformance(int fps, int objectCount, int particleCount, int mapTicks) {
  ++LogTick;
  if (LogTick <= LogInterval) return;
  ++LogLineId;
  LogTick = 0;
  // Minutes, seconds and leftover ticks at 60 ticks a second, without zero padding: 7325 gives
  // 2:2:5.
  std::string time = std::to_string(mapTicks / 3600) + ":" + std::to_string((mapTicks / 60) % 60) +
                     ":" + std::to_string(mapTicks % 60);
  // The literal is split after \xE8 because the following "a" would otherwise be read as another
  // hex digit.
  std::string line = "ID " + std::to_string(LogLineId) +
                     " INFO -> \xE8"
                     "as mapy " +
                     time + " **** FPS = " + std::to_string(fps) +
                     " **** ObjectCount = " + std::to_string(objectCount) +
                     " **** ParticleCount = " + std::to_string(particleCount);
  // A rate above 1000 is still logged, but stays out of both the sum and the divisor of the
  // average.
  if (fps > 1000) {
    line += " fps nezapo\xE8\xEDt\xE1no - p\xF8\xEDli\x9A vysok\xE9!";
    ++FpsRejected;
  } else {
    FpsSum += fps;
  }
  WriteLog(line);
}

void CloseLog() {
  if (!LogFile) return;
  WriteRaw("Program vypnut!");
  WriteRaw("***");
  WriteRaw("Shrnut\xED");
  int average = FpsSum / std::max(LogLineId - FpsRejected, 1);
  WriteRaw("Pr\xF9m\xECrn\xE9 FPS " + std::to_string(average));
  std::FILE* f = LogFile;
  // Cleared before fclose so that LogFailure cannot close the same handle twice.
  LogFile = nullptr;
  if (std::fclose(f) != 0) LogFailure("cannot close");
}

bool LogIsOpen() {
  return LogFile != nullptr;
}
