// The headless driver: input scripts delivered frame by frame, screenshots and state dumps.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Script.h"

class TMainForm;

// Writes the state dump: one "name=value" line per value.
bool WriteStateDump(const std::string& path);
std::string StateDumpText();

class ScriptPlayer {
 public:
  ScriptPlayer(TMainForm& form, const shell::InputScript& script) : form_(form), script_(script) {}
  // Input and form key events of frame F, before the frame is drawn and ticked.
  void BeforeFrame(int frame);
  // Screenshots and dumps of frame F, after it was drawn and ticked. False on quit.
  bool AfterFrame(int frame);

 private:
  TMainForm& form_;
  const shell::InputScript& script_;
};

// The shell's own switches and background state back to their program-start values.
void ResetShellState();
// Every member of every object list freed (prototypes included), then the lists themselves, the
// emplacement and the spawn list.
void FreeObjectWorld();

// A headless form started in the working directory (a game folder) on the virtual clock with a
// fixed seed, and ended freeing everything it made, so that one process can start many in turn.
class HeadlessGame {
 public:
  HeadlessGame() = default;
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;
  ~HeadlessGame() { Stop(); }

  // A fresh game state, the command line (the arguments after the program name) and FormCreate;
  // its result. What the start throws escapes; Stop still frees what was made.
  bool Start(uint32_t seed, const std::vector<std::string>& args = {});
  // Ends the started form and frees everything it made; the game state back to its start values.
  void Stop();
  // Starts mission CurrentMission from the dock as the briefing's start item does.
  void StartMission();

  std::unique_ptr<TMainForm> form;

 private:
  std::vector<std::string> args_;
  bool started_ = false;
};
