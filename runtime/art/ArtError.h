#pragma once

#include <stdexcept>
#include <string>

namespace rt {

// A broken art asset: the message names the file, the element and what is wrong.
class ArtError : public std::runtime_error {
  public:
    explicit ArtError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace rt
