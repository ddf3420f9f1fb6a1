#pragma once

#include "base/Config.h"

namespace mobile {

// The sharing and engagement texts and addresses of this build, from the configuration's
// [share] table. A run without it (and a reset, with the defaults) uses the shipped values.
class ShareConfig {
  public:
    ShareConfig() = delete;

    static void configure(const mayday::ShareSettings& share) { run() = share; }
    static const mayday::ShareSettings& settings() { return run(); }

  private:
    // The current session's copy (defined with mayday::Session).
    static mayday::ShareSettings& run();
};

}  // namespace mobile
