#pragma once

#include <memory>

namespace rt {
class Device;
class Runtime;
class Stage;
}  // namespace rt

namespace mobile {

// What every part of the hub reaches the platform by: the stage the application root
// published, and the platform behind it. They are looked up at each use, since the hub may
// exist before the stage is published.

// The published stage; null before a root published it.
std::shared_ptr<rt::Stage> publishedStage();
// The platform behind the published stage, or null.
std::shared_ptr<rt::Runtime> publishedRuntime();
// The device the platform reports (the desktop profile while there is none).
const rt::Device& publishedDevice();

}  // namespace mobile
