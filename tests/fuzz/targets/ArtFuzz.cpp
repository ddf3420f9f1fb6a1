#include "ArtFuzz.h"

#include <cairo.h>

#include <algorithm>
#include <exception>
#include <memory>

#include "FuzzTargets.h"
#include "art/ArtError.h"
#include "art/Library.h"
#include "display/Clip.h"
#include "display/Stage.h"
#include "display/TextField.h"
#include "log/DebugLog.h"
#include "render/Renderer.h"

namespace fuzz {

namespace {

// Enough frames to enter every placement range a small input can write, few enough to stay
// well under the harness's time limit.
constexpr int kFramesStepped = 40;

void exercise(rt::Library& library, const std::string& name) {
    auto kind = library.kindOf(name);
    if (kind == rt::SymbolKind::Sound) return;
    if (kind == rt::SymbolKind::Picture) {
        library.createPicture(name);
        return;
    }
    auto object = library.create(name);
    if (!object) fail("no object built for " + name);
    if (auto clip = std::dynamic_pointer_cast<rt::Clip>(object)) {
        int frames = std::min(clip->totalFrames(), kFramesStepped);
        for (int f = 1; f <= frames; ++f) clip->nextFrame();
        clip->gotoAndStop(clip->totalFrames());
        clip->gotoAndStop(1);
    }
}

// Text fields stay out of the drawing: pango keeps fonts in caches of its own for the
// process, and the stacks of those allocations, cut short inside cairo by the fast unwinder,
// would read as leaks that no suppression can tell from ours.
void hideText(rt::DisplayObject& object) {
    if (dynamic_cast<rt::TextField*>(&object)) object.setVisible(false);
    if (auto* c = dynamic_cast<rt::Container*>(&object))
        for (int i = 0; i < c->numChildren(); ++i) hideText(*c->getChildAt(i));
}

// Draws the symbol on a small stage and hit-tests its centre: the rasters and masks of the
// art are made only here.
void draw(rt::Library& library, const std::string& name) {
    library.setDisplayScale(0.25);
    auto stage = std::make_shared<rt::Stage>();
    auto shown = library.create(name);
    hideText(*shown);
    stage->addChild(shown);
    rt::Renderer renderer;
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> image(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 160, 120), cairo_surface_destroy);
    renderer.render(*stage, image.get());
    shown->hitTestPoint(320, 240);
}

}  // namespace

void loadArt(const std::filesystem::path& dir, std::string_view place,
             const std::vector<std::string>& drawn) {
    rt::DebugLog::Capture quiet;
    rt::Library library;
    try {
        library.load(dir);
        for (auto& name : library.symbolNames()) exercise(library, name);
        for (auto& name : drawn) draw(library, name);
    } catch (const rt::ArtError& e) {
        requirePlace(e.what(), place);
    } catch (const std::exception& e) {
        fail(std::string("not an art error: ") + e.what());
    }
}

void copyFixtureArt(const std::filesystem::path& dir) {
    const std::filesystem::path art = MAYDAY_FIXTURES "/art";
    for (auto* file : {"door.svg", "knob.svg", "chime.ogg"})
        std::filesystem::copy_file(art / file, dir / file,
                                   std::filesystem::copy_options::overwrite_existing);
}

std::filesystem::path symbolFolder(const std::string& name) {
    auto d = scratch() / name;
    std::filesystem::create_directories(d);
    copyFixtureArt(d);
    writeFile(d / "manifest.toml",
              "[symbols]\n"
              "Fuzzed = { kind = \"clip\", file = \"fuzzed.svg\" }\n"
              "FuzzedBox = { kind = \"container\", file = \"fuzzed.svg\" }\n"
              "FuzzedPicture = { kind = \"picture\", file = \"fuzzed.svg\" }\n"
              "Door = { kind = \"clip\", file = \"door.svg\" }\n"
              "Knob = { kind = \"clip\", file = \"knob.svg\" }\n"
              "Chime = { kind = \"sound\", file = \"chime.ogg\" }\n");
    return d;
}

}  // namespace fuzz
