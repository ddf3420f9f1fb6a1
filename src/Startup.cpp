#include "Startup.h"

#include "AssetLoader.h"
#include "Runtime.h"
#include "SceneClasses.h"
#include "ScriptAPI.h"
#include "ShellClasses.h"
#include "app/GameApplication.h"
#include "art/Library.h"
#include "display/Clip.h"
#include "event/EventBroadcaster.h"
#include "game/Inventory.h"
#include "log/DebugLog.h"
#include "log/Trace.h"
#include "media/LibrarySound.h"
#include "mobile/AneGlobal.h"
#include "mobile/HubScript.h"
#include "mobile/android/NE.h"
#include "scenario/ScenarioClasses.h"

namespace mayday {

namespace {

// Music shorter than this is warned of (a tenth of a second: nothing meant as music).
constexpr double kShortestMusicMs = 100;

// Items registered in mode "icon" or "all" take the symbol of their own name as the icon: any
// symbol the bar can show, which a sound is not.
void lookUpIconsIn(const std::shared_ptr<rt::Runtime>& rt) {
    std::weak_ptr<rt::Runtime> weak = rt;
    game::Inventory::symbolLookup() = [weak](const std::string& name) {
        auto runtime = weak.lock();
        if (!runtime) return false;
        const rt::SymbolKind kind = runtime->library().kindOf(name);
        return kind != rt::SymbolKind::None && kind != rt::SymbolKind::Sound;
    };
}

}  // namespace

std::shared_ptr<AssetLoader> startGame(const std::shared_ptr<rt::Runtime>& rt,
                                       const std::filesystem::path& assets, bool loadAtOnce,
                                       const gui::PlayerAids::Settings& aids) {
    auto& library = rt->library();
    registerShellClasses(library);
    mayday::registerSceneClasses(library);
    lookUpIconsIn(rt);
    scenario::registerScenarioClasses(library);
    registerScriptAPI(rt);
    // A new run gets a new services hub.
    mobile::AneGlobal::resetForNewRun();
    mobile::NE::resetForNewRun();
    event::EventBroadcaster::resetForNewRun();
    mobile::registerHubOperations(rt);
    auto loader = AssetLoader::begin(rt, assets / "art");
    // A music file the game cannot use is an error at start-up, like broken art.
    media::LibrarySound music(rt, rt->mixerPtr(), "GameMusic");
    if (library.hasSymbol("GameMusic")) {
        music.load();
        // The music starts again each time it ends: a file of a moment would start dozens of
        // times a second, which is no music and keeps the mixer busy. It plays, with a word.
        if (double ms = music.length(); ms > 0 && ms < kShortestMusicMs)
            rt::DebugLog::warn("music \"" + library.soundFile("GameMusic").string() +
                               "\" lasts only " + rt::formatNumber(ms) +
                               " ms: it starts again each time it ends");
    }
    std::shared_ptr<rt::DisplayObject> root;
    if (library.hasSymbol("GameApplication")) {
        root = library.build("GameApplication");
    } else {
        root = std::make_shared<rt::Clip>();
        root->setRuntime(rt);
    }
    if (root->name().empty()) root->setName("root1");
    rt->stage().addChildAt(root, 0);
    rt::runFirstFrameScripts(*root);
    gui::PlayerAids::install(rt, aids);
    loader->start(loadAtOnce);
    GameApplication::setGameMusic(music);
    // The first view is what the game screen shows first; its class sets nothing up when built.
    GameApplication::setGameScreenAhead({"View_01"});
    return loader;
}

}  // namespace mayday
