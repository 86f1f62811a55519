/*
 * Turns the text of an input script into a list of commands and hands them out frame by frame.
 * Loading from a file reads it whole and passes it to the text parser, which checks a line's
 * words, stores one or two commands for it and sorts the list by frame at the end. The frame
 * lookups depend on that order. ForFrame returns pointers into the list, so they are good only
 * until the next load.
 */
#include "Script.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

#include "Files.h"

namespace shell {

namespace {

// Accepts a string only if strtol consumes all of it, so "12x" fails and "-4" passes. errno is
// cleared first because strtol sets it on overflow but does not reset it on success. The INT range
// test matters where long is wider than int.
bool ToInt(const std::string& s, int& out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (*end != '\0' || errno != 0 || v < INT_MIN || v > INT_MAX) return false;
  out = int(v);
  return true;
}

bool ToButton(const std::string& s, int& out) {
  if (s == "left")
    out = 0;
  else if (s == "right")
    out = 1;
  else if (s == "middle")
    out = 2;
  else
    return false;
  return true;
}

}  // namespace

bool InputScript::LoadFromFile(const std::string& path, std::string& error) {
  std::string text;
  // A file that cannot be read leaves the commands of an earlier load in place, whereas a parse
  // error empties the list.
  if (!plat::ReadWholeFile(path, text)) {
    error = "cannot read the input script \"" + path + "\"";
    return false;
  }
  if (!LoadFromText(text, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

bool InputScript::LoadFromText(const std::string& text, std::string& error) {
  commands_.clear();
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  using V = ScriptCommand::Verb;
  while (std::getline(in, raw)) {
    ++lineNo;
    // The cut is made wherever the sign stands, so a path in a script cannot contain '#'. Error
    // messages quote the line as it is after the cut.
    size_t hash = raw.find('#');
    if (hash != std::string::npos) raw.erase(hash);
    std::istringstream ls(raw);
    std::vector<std::string> w;
    for (std::string t; ls >> t;) w.push_back(t);
    if (w.empty()) continue;
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(lineNo) + ": " + why + ": \"" + raw + "\"";
      commands_.clear();
      return false;
    };
    ScriptCommand c;
    c.line = lineNo;
    if (!ToInt(w[0], c.frame) || c.frame < 1) return fail("bad frame number");
    if (w.size() < 2) return fail("missing verb");
    const std::string& verb = w[1];
    // Counts the words after the frame and the verb: "10 move 3 -4" has four words and so
    // satisfies need(2).
    auto need = [&](size_t n) { return w.size() == n + 2; };
    auto push = [&](ScriptCommand cmd) { commands_.push_back(std::move(cmd)); };
    if (verb == "key" || verb == "button") {
      if (!need(2)) return fail("expected two arguments");
      bool down = w[2] == "down";
      if (!down && w[2] != "up") return fail("expected down or up");
      if (verb == "key") {
        if (!ToInt(w[3], c.a) || c.a < 0 || c.a > 255) return fail("bad key code");
        c.verb = down ? V::KeyDown : V::KeyUp;
      } else {
        if (!ToButton(w[3], c.a)) return fail("bad button");
        c.verb = down ? V::ButtonDown : V::ButtonUp;
      }
      push(c);
    } else if (verb == "tap" || verb == "click") {
      if (!need(1)) return fail("expected one argument");
      if (verb == "tap") {
        if (!ToInt(w[2], c.a) || c.a < 0 || c.a > 255) return fail("bad key code");
        c.verb = V::KeyDown;
      } else {
        if (!ToButton(w[2], c.a)) return fail("bad button");
        c.verb = V::ButtonDown;
      }
      push(c);
      // push took a copy, so c can now be turned into the matching release without touching the
      // stored press.
      c.frame += 1;
      c.verb = verb == "tap" ? V::KeyUp : V::ButtonUp;
      push(c);
    } else if (verb == "move" || verb == "mouse") {
      if (!need(2) || !ToInt(w[2], c.a) || !ToInt(w[3], c.b)) return fail("expected two numbers");
      c.verb = verb == "move" ? V::Move : V::Mouse;
      push(c);
    } else if (verb == "vk") {
      if (w.size() < 3 || w.size() > 4 || !ToInt(w[2], c.a)) return fail("expected a key code");
      if (w.size() == 4) {
        if (w[3] != "alt") return fail("expected alt");
        c.alt = true;
      }
      c.verb = V::Vk;
      push(c);
    } else if (verb == "shot" || verb == "dump") {
      if (!need(1)) return fail("expected a path");
      c.verb = verb == "shot" ? V::Shot : V::Dump;
      c.path = w[2];
      push(c);
    } else if (verb == "quit") {
      if (!need(0)) return fail("quit takes no arguments");
      c.verb = V::Quit;
      push(c);
    } else {
      return fail("unknown verb");
    }
  }
  // Needed even for a script written in order: "5 tap 30" followed by "5 move 1 1" stores frames
  // 5, 6, 5. Stability keeps the press ahead of the move within frame 5.
  std::stable_sort(
      commands_.begin(), commands_.end(),
      [](const ScriptCommand& x, const ScriptCommand& y) { return x.frame < y.frame; });
  return true;
}

std::vector<const ScriptCommand*> InputScript::ForFrame(int frame) const {
  std::vector<const ScriptCommand*> out;
  auto it = std::lower_bound(commands_.begin(), commands_.end(), frame,
                             [](const ScriptCommand& c, int f) { return c.frame < f; });
  for (; it != commands_.end() && it->frame == frame; ++it) out.push_back(&*it);
  return out;
}

int InputScript::LastFrame() const {
  // Frames start at 1, so 0 can only mean an empty script.
  return commands_.empty() ? 0 : commands_.back().frame;
}

}  // namespace shell
