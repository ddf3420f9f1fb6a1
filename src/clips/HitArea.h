#pragma once

#include "display/Container.h"

namespace clips {

// Makes the child `hit` stand for `owner` in pointer hit tests. The hit shape is for the
// pointer only: it is not drawn and is no pointer target of its own.
inline void useHitChild(rt::Container& owner) {
    auto hit = owner.getChildByName("hit");
    if (!hit) return;
    hit->setVisible(false);
    hit->setMouseEnabled(false);
    if (auto c = std::dynamic_pointer_cast<rt::Container>(hit)) c->setMouseChildren(false);
    owner.setHitArea(hit);
}

}  // namespace clips
