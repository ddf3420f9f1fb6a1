#pragma once

#include "base/Config.h"

namespace mobile {

// The sharing and engagement texts and addresses of this build, from the configuration's
// [share] table. A run without it (and a reset, with the defaults) uses the shipped values.
class ShareConfig {
  public:
    ShareConfig() = delete;

    static void configure(const mayday::ShareSettings& share) { _share = share; }
    static const mayday::ShareSettings& settings() { return _share; }

  private:
    static inline mayday::ShareSettings _share;
};

}  // namespace mobile
