#include "ShellClasses.h"

#include "app/GameApplication.h"
#include "art/Library.h"
#include "clips/FacebookButton.h"
#include "clips/GameOver.h"
#include "clips/HelpButton.h"
#include "clips/Intro.h"
#include "clips/Logotype.h"
#include "clips/MoreGamesButton.h"
#include "clips/MuteButton.h"
#include "clips/PlayButton.h"
#include "clips/Preloader.h"
#include "clips/ReplayButton.h"
#include "clips/SkipButton.h"
#include "clips/WalkthroughButton.h"

namespace mayday {

// Each class under the symbol name the art gives it, which is also the class name runs show;
// where that name says little, the C++ class has a clearer one.
void registerShellClasses(rt::Library& library) {
    library.registerClass<GameApplication>("GameApplication");
    library.registerClass<clips::Preloader>("preloadercopy");
    library.registerClass<clips::Intro>("Intro");
    library.registerClass<clips::GameOver>("Over");
    library.registerClass<clips::PlayButton>("PlayButton");
    library.registerClass<clips::SkipButton>("SkipButton");
    library.registerClass<clips::ReplayButton>("ReplayButton");
    library.registerClass<clips::WalkthroughButton>("WalkthroughButton");
    library.registerClass<clips::HelpButton>("HelpButton");
    library.registerClass<clips::MoreGamesButton>("MoreGamesButton");
    library.registerClass<clips::FacebookButton>("facebookBtn");
    library.registerClass<clips::Logotype>("Logotype");
    library.registerClass<clips::MuteButton>("MuteButton");
}

}  // namespace mayday
