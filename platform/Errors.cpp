/*
 * Builds the exception's message from the text, file and key, and keeps the last two readable
 * separately.
 */
#include "Errors.h"

namespace plat {

namespace {
// "Bad" with file "a.ini" and key "k" gives: Bad (file "a.ini", key "k"). With the key alone: Bad
// (key "k").
std::string Compose(const std::string& message, const std::string& file, const std::string& key) {
  std::string s = message;
  if (!file.empty()) s += " (file \"" + file + "\"";
  if (!file.empty() && !key.empty()) s += ", key \"" + key + "\"";
  if (!file.empty()) s += ")";
  if (file.empty() && !key.empty()) s += " (key \"" + key + "\")";
  return s;
}
}  // namespace

// The base is initialised before the members, so Compose reads file and key before they are moved
// from.
GameError::GameError(const std::string& message, std::string file, std::string key)
    : std::runtime_error(Compose(message, file, key)), file_(std::move(file)), key_(std::move(key)) {}

}  // namespace plat
