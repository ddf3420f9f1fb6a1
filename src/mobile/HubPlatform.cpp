/*
 * Follows one path, from shared stage to runtime to device, giving null or a default while no
 * stage is published.
 */
#include "mobile/HubPlatform.h"

#include "Runtime.h"
#include "mobile/SharedStage.h"

namespace mobile {

std::shared_ptr<rt::Stage> publishedStage() {
    return mobile::SharedStage::get();
}

std::shared_ptr<rt::Runtime> publishedRuntime() {
    auto stage = mobile::SharedStage::get();
    return stage ? stage->runtime() : nullptr;
}

const rt::Device& publishedDevice() {
    // Static, so the returned reference stays valid.
    static const rt::Device none;
    auto rt = publishedRuntime();
    return rt ? rt->device() : none;
}

}  // namespace mobile
