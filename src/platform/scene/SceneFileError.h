// Bad design data in a scene file or template. Thrown only while loading, never during a
// frame; the message names the file, the object path and the field.
#pragma once

#include <stdexcept>

namespace Velmora::Platform {

class SceneFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace Velmora::Platform
