// Application services: the error box, the pointer, the command line.
#pragma once
#include <string>
#include <vector>

namespace plat {

void SetHeadless(bool headless);  // error boxes go to standard error
bool IsHeadless();
void ShowErrorBox(const std::string& caption, const std::string& text);
void HidePointer();
// Asks the message loop to end; the loop polls TerminateRequested.
void Terminate();
bool TerminateRequested();
void SetCommandLine(int argc, char** argv);
const std::vector<std::string>& CommandLine();  // index 0 the program's path

}  // namespace plat
