#include "ShellClasses.h"

#include "app/GameApplication.h"
#include "art/Library.h"
#include "clips/HelpButton.h"
#include "clips/Intro.h"
#include "clips/Logotype.h"
#include "clips/MoreGamesButton.h"
#include "clips/MuteButton.h"
#include "clips/Over.h"
#include "clips/PlayButton.h"
#include "clips/ReplayButton.h"
#include "clips/SkipButton.h"
#include "clips/WalkthroughButton.h"
#include "clips/facebookBtn.h"
#include "clips/preloadercopy.h"

namespace mayday {

void registerShellClasses(rt::Library& library) {
    library.registerClass<GameApplication>("GameApplication");
    library.registerClass<clips::preloadercopy>("preloadercopy");
    library.registerClass<clips::Intro>("Intro");
    library.registerClass<clips::Over>("Over");
    library.registerClass<clips::PlayButton>("PlayButton");
    library.registerClass<clips::SkipButton>("SkipButton");
    library.registerClass<clips::ReplayButton>("ReplayButton");
    library.registerClass<clips::WalkthroughButton>("WalkthroughButton");
    library.registerClass<clips::HelpButton>("HelpButton");
    library.registerClass<clips::MoreGamesButton>("MoreGamesButton");
    library.registerClass<clips::facebookBtn>("facebookBtn");
    library.registerClass<clips::Logotype>("Logotype");
    library.registerClass<clips::MuteButton>("MuteButton");
}

}  // namespace mayday
