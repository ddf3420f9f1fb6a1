#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "art/Library.h"
#include "display/Container.h"
#include "display/Shape.h"

namespace {

const std::filesystem::path kArt = std::filesystem::path(MAYDAY_FIXTURES) / "art";

// The largest piece of art in a tree.
std::shared_ptr<const rt::ArtSource> largestArt(const rt::DisplayObject& root) {
    std::shared_ptr<const rt::ArtSource> best;
    std::function<void(const rt::DisplayObject&)> visit = [&](const rt::DisplayObject& o) {
        if (auto* s = dynamic_cast<const rt::Shape*>(&o); s && s->art()) {
            rt::Rect b = s->art()->bounds();
            if (!best || b.width * b.height > best->bounds().width * best->bounds().height)
                best = s->art();
        }
        if (auto* c = dynamic_cast<const rt::Container*>(&o))
            for (const auto& child : c->children()) visit(*child);
    };
    visit(root);
    return best;
}

// Drawn ahead, as a window's thread does, the raster waits packed in the store; the frame
// that needs it gets the pixels drawing on demand gives, without drawing, and it leaves the
// store.
TEST(SvgArtAhead, ARasterDrawnAheadIsKeptPackedAndShownAsDrawnOnDemand) {
    rt::Library lib, onDemand;
    lib.load(kArt);
    onDemand.load(kArt);
    auto tree = lib.build("Door");
    auto art = largestArt(*tree);
    ASSERT_TRUE(art);
    auto job = art->rasterAhead(2.0);
    ASSERT_TRUE(job);
    job->draw();
    job->install();
    EXPECT_GT(lib.aheadBytes(), 0u);
    EXPECT_EQ(art->keptBytes(2.0), lib.aheadBytes());
    EXPECT_LT(job->keptBytes(), job->bytes()) << "kept packed";
    EXPECT_FALSE(art->rasterAhead(2.0)) << "kept: nothing to draw";

    const std::size_t drawn = lib.rastersCached();
    auto shown = art->raster(2.0);
    EXPECT_EQ(lib.rastersCached(), drawn) << "drawn again";
    EXPECT_EQ(lib.aheadBytes(), 0u) << "shown, it left the store";
    auto want = largestArt(*onDemand.build("Door"))->raster(2.0);
    ASSERT_EQ(shown->width, want->width);
    ASSERT_EQ(shown->height, want->height);
    EXPECT_EQ(shown->originX, want->originX);
    EXPECT_EQ(shown->originY, want->originY);
    EXPECT_TRUE(shown->pixels == want->pixels);
}

}  // namespace
