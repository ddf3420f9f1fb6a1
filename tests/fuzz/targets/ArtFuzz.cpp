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
#include "render/Renderer.h"
#include "system/DebugLog.h"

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

// Draws the symbol on a small stage and hit-tests its centre: the rasters, masks and text of
// the art are made only here.
void draw(rt::Library& library, const std::string& name) {
    library.setDisplayScale(0.25);
    auto stage = std::make_shared<rt::Stage>();
    stage->addChild(library.create(name));
    rt::Renderer renderer;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 160, 120);
    renderer.render(*stage, image);
    cairo_surface_destroy(image);
    stage->getChildAt(0)->hitTestPoint(320, 240);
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
