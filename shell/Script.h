// Input scripts of the headless driver: one command per line, "FRAME VERB ARGS".
#pragma once
#include <string>
#include <vector>

namespace shell {

struct ScriptCommand {
  enum class Verb { KeyDown, KeyUp, Move, Mouse, ButtonDown, ButtonUp, Vk, Shot, Dump, Quit };
  int frame = 0;
  Verb verb = Verb::Quit;
  int a = 0, b = 0;  // key code, motion, point, button (0 left, 1 right, 2 middle), vk code
  bool alt = false;
  std::string path;
  int line = 0;
};

class InputScript {
 public:
  // False with a message naming the line for an unknown verb, a bad number or an unreadable
  // file. Commands are kept sorted by frame, in file order within a frame; "tap" and "click"
  // become a down at F and an up at F + 1.
  bool LoadFromFile(const std::string& path, std::string& error);
  bool LoadFromText(const std::string& text, std::string& error);

  // The commands of one frame, in order.
  std::vector<const ScriptCommand*> ForFrame(int frame) const;
  int LastFrame() const;
  const std::vector<ScriptCommand>& Commands() const { return commands_; }

 private:
  std::vector<ScriptCommand> commands_;
};

}  // namespace shell
