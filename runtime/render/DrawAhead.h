#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace rt {

class ArtSource;
class DisplayObject;
class RasterJob;
class Renderer;
class Stage;
class WorkerThread;

// Draws the art of display trees that are not showing yet (a view one click away, the next
// screen) while the window has nothing else to do, so that the frame that shows them takes
// pixels kept for it instead of drawing them first. The rasters are the ones such a frame
// would fetch, drawn by the same call, so the pixels are the same; the art keeps them (the
// art library packed, in a store of their own, until shown). What is drawn ahead for one
// want() stays within the room it is given (see Room), counted in the bytes kept. The
// trees are held weakly: one gone before its turn is skipped. They may lie off the stage (a
// copy of the next screen); each is drawn as if its top lay on the stage where it is.
// In the background, librsvg's drawing of each raster runs on a thread of its own, a raster at
// a time; the caller's thread only hands the rasters out and keeps them in the cache.
class DrawAhead {
  public:
    DrawAhead();
    ~DrawAhead();
    DrawAhead(const DrawAhead&) = delete;
    DrawAhead& operator=(const DrawAhead&) = delete;

    // Whether rasters that keep `bytes` fit in what may be kept ahead.
    using Room = std::function<bool(std::size_t bytes)>;

    // The trees to draw ahead, the most wanted first. Replaces what was wanted before: what
    // was not drawn of it yet is dropped.
    void want(std::vector<std::weak_ptr<DisplayObject>> roots);
    void clear() { want({}); }
    // Walks the standing want again once it is through, after a frame: rasters found in the
    // cache are kept fresh there, so that what a frame draws anew pushes out others first.
    // Those pushed out meanwhile are not drawn again (they would go again, frame after frame).
    void renew();
    bool pending() const { return !roots_.empty() || !walk_.empty() || job_ != nullptr; }

    // Takes the next leaf of the trees and has its raster drawn if the cache lacks it and
    // `room` allows; returns whether anything is left. A tree gone meanwhile is skipped. In
    // the background, it first keeps the raster drawn there, if it is done; while it is not,
    // the step does nothing (see drawing()).
    bool step(const Renderer& renderer, const Stage& stage, const Room& room);

    // Has librsvg draw on a thread of its own from now on (false when no thread can be had:
    // then it draws on the caller's). `wake` is called on that thread after each raster, so
    // that the caller comes back to step() for it.
    bool drawInBackground(std::function<void()> wake);
    // Whether a raster is being drawn in the background: step() has nothing to do until then.
    bool drawing() const;
    // Waits until the raster under way in the background is drawn.
    void waitForDrawing() const;

    // Whether anything draws ahead at all: a window does, between frames; headless runs do
    // not, so that what they do stays the same whatever the machine.
    bool active() const { return active_; }
    void setActive(bool on) { active_ = on; }

    // Rasters requested ahead so far (drawn or found in the cache).
    std::size_t fetched() const { return fetched_; }

  private:
    // Keeps the raster drawn in the background, unless its want was replaced or its art went.
    void finishJob();

    std::vector<std::weak_ptr<DisplayObject>> wanted_;  // the standing want, last first
    std::vector<std::weak_ptr<DisplayObject>> roots_;   // still to walk, last first
    std::vector<std::weak_ptr<DisplayObject>> walk_;    // the walk of the current tree
    std::size_t fetched_ = 0;
    std::size_t spent_ = 0;  // bytes drawn ahead since want()
    bool renewing_ = false;  // walking a want through again: finding, not drawing
    bool active_ = false;
    // The art of the raster handed to the thread, held until the job is gone, and the job.
    std::shared_ptr<const ArtSource> jobArt_;
    std::unique_ptr<RasterJob> job_;
    bool jobWanted_ = false;                // its want() still stands
    std::unique_ptr<WorkerThread> thread_;  // last: gone first, after the job under way
};

}  // namespace rt
