/*
 * Opens the walkthrough on a click, logging failures under its own name.
 */
#include "clips/WalkthroughButton.h"

#include "clips/WalkthroughLink.h"

namespace clips {

void WalkthroughButton::onClick(rt::Event&) {
    openWalkthrough(*this, "WalkthroughButton");
}

}  // namespace clips
