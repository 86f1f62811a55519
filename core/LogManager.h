// The program's log file: rewritten at every start, status lines, a performance line about
// every two seconds of a mission and a summary with the average frame rate at shutdown.
// Lines are Windows-1250 bytes written as they are, each ended by CR LF.
#pragma once
#include <string>

// Creates the file anew (an existing one is overwritten) and writes the first line.
// Every file operation that fails closes the log and throws plat::GameError naming the file.
void OpenLog(const std::string& fileName);
// Appends the line and a line end; does nothing while the log is not open.
void WriteLog(const std::string& line);
// One sample per mission tick; every 121st call writes a performance line.
void LogPerformance(int fps, int objectCount, int particleCount, int mapTicks);
// Writes the summary and closes the file; does nothing while the log is not open.
void CloseLog();

bool LogIsOpen();
