#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Runtime.h"
#include "display/Clip.h"
#include "scenario/ScenarioClasses.h"
#include "services/SimulatedServices.h"
#include "src/game/LogCapture.h"

// A fresh runtime with the puzzles' classes and small fixture art; a puzzle placed on its
// stage is clicked through the pointer, as a player would.
struct PuzzleFixture : ::testing::Test {
    static inline const std::filesystem::path kArt =
        std::filesystem::path(MAYDAY_FIXTURES) / "scenario" / "art";

    LogCapture log;
    std::shared_ptr<rt::Runtime> runtime = rt::Runtime::create(rt::SimulatedServices::make);

    explicit PuzzleFixture(const std::filesystem::path& art = kArt) {
        scenario::registerScenarioClasses(runtime->library());
        runtime->library().load(art);
    }

    template <class T>
    std::shared_ptr<T> place(const std::string& symbol) {
        auto puzzle = runtime->library().create<T>(symbol);
        if (puzzle) runtime->stage().addChild(puzzle);
        return puzzle;
    }

    static std::shared_ptr<rt::Clip> part(const std::shared_ptr<rt::Clip>& puzzle, int index) {
        return puzzle->child<rt::Clip>("b" + std::to_string(index));
    }

    // Presses and releases the pointer in the middle of a part of a puzzle.
    void click(const std::shared_ptr<rt::DisplayObject>& part) {
        ASSERT_TRUE(part);
        auto b = part->boundsIn(nullptr);
        auto& pointer = runtime->pointer();
        pointer.moveTo(b.x + b.width / 2, b.y + b.height / 2);
        ASSERT_EQ(pointer.targetAt(pointer.position()), part) << part->path();
        pointer.press();
        pointer.release();
    }
};
