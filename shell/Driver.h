// The headless driver: input scripts delivered frame by frame, screenshots and state dumps.
#pragma once
#include <string>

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
