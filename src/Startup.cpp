#include "Startup.h"

#include "AssetLoader.h"
#include "GameApplication.h"
#include "Runtime.h"
#include "ScriptAPI.h"
#include "ShellClasses.h"
#include "art/Library.h"
#include "display/Clip.h"
#include "game/Inventory.h"
#include "game/SceneClasses.h"
#include "media/LibrarySound.h"
#include "scenario/ScenarioClasses.h"

namespace mayday {

void startGame(const std::shared_ptr<rt::Runtime>& rt, const std::filesystem::path& assets,
               bool loadAtOnce) {
    auto& library = rt->library();
    registerShellClasses(library);
    game::registerSceneClasses(library);
    scenario::registerScenarioClasses(library);
    registerScriptAPI(rt);
    // Items registered without an icon take the art symbol of their own name.
    std::weak_ptr<rt::Runtime> weak = rt;
    game::Inventory::symbolLookup = [weak](const std::string& name) {
        auto runtime = weak.lock();
        return runtime && runtime->library().hasSymbol(name);
    };
    auto loader = AssetLoader::begin(rt, assets / "art");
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
    loader->start(loadAtOnce);
    GameApplication::setGameMusic(media::librarySound(rt, rt->mixerPtr(), "GameMusic"));
}

}  // namespace mayday
