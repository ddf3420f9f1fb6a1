#include "clips/HelpButton.h"

#include "app/GameApplication.h"
#include "clips/WalkthroughLink.h"

namespace clips {

void HelpButton::prepare() {
    setVisible(mayday::GameApplication::linksout());
}

// Its failure line is written under the name "LogoButton".
void HelpButton::onClick(rt::Event&) {
    openWalkthrough(*this, "LogoButton");
}

}  // namespace clips
