#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime.h"
#include "event/EventBroadcaster.h"
#include "log/DebugLog.h"
#include "mobile/AneGlobal.h"
#include "mobile/SYS.h"
#include "mobile/SharedStage.h"
#include "mobile/android/NE.h"
#include "services/SimulatedServices.h"

namespace hubtest {

// A platform of the named device profile whose stage is published the way the application
// root publishes it, and a new hub for it. The trace and the log console are collected.
class HubFixture : public ::testing::Test {
  protected:
    void SetUp() override { useDevice("desktop"); }
    // The services' class-wide state, as the game's start resets it.
    static void resetServices() {
        mobile::AneGlobal::resetForNewRun();
        mobile::NE::resetForNewRun();
        event::EventBroadcaster::resetForNewRun();
    }

    void useDevice(const std::string& profile, const std::string& lang = "en") {
        resetServices();
        runtime = rt::Runtime::create(rt::SimulatedServices::make);
        runtime->device() = *rt::Device::profile(profile);
        runtime->device().setLanguage(lang);
        runtime->trace().setObserver([this](const std::string& l) { trace.push_back(l); });
        runtime->console().setObserver([this](const std::string& l) { console.push_back(l); });
        mobile::SharedStage::set(runtime->stagePtr());
        trace.clear();
        console.clear();
    }

    mobile::AneGlobal& hub() { return mobile::AneGlobal::getIns(); }
    rt::Stage& stage() { return runtime->stage(); }
    std::vector<std::string> takeTrace() { return std::exchange(trace, {}); }

    std::shared_ptr<rt::Runtime> runtime;
    std::vector<std::string> trace;
    std::vector<std::string> console;
    rt::DebugLog::Capture log;
};

}  // namespace hubtest
