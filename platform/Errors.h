// The one exception type of the program: carries the file and the key that were being read.
#pragma once
#include <stdexcept>
#include <string>

namespace plat {

class GameError : public std::runtime_error {
 public:
  GameError(const std::string& message, std::string file = {}, std::string key = {});
  const std::string& File() const { return file_; }
  const std::string& Key() const { return key_; }

 private:
  std::string file_, key_;
};

// A text that should be a number is not one (the original's conversion error).
class ConvertError : public GameError {
 public:
  using GameError::GameError;
};

}  // namespace plat
