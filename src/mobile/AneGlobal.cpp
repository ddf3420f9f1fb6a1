#include "mobile/AneGlobal.h"

#include <stdexcept>

#include "display/Container.h"
#include "display/TextField.h"
#include "mobile/HubPlatform.h"

namespace mobile {

AneGlobal::AneGlobal() {
    if (!_creating) {
        // The first use of the class makes the hub, so any construction but getIns()'s own is
        // a second one.
        getIns();
        throw std::runtime_error("AneGlobal ins exists already");
    }
}

AneGlobal::~AneGlobal() = default;

AneGlobal& AneGlobal::getIns() {
    if (!_ins) {
        _creating = true;
        try {
            _ins = std::make_shared<AneGlobal>();
        } catch (...) {
            _creating = false;
            throw;
        }
        _creating = false;
    }
    return *_ins;
}

void AneGlobal::resetForNewRun() {
    if (_ins && _ins->txtStatus) {
        if (auto parent = _ins->txtStatus->parent()) parent->removeChild(*_ins->txtStatus);
    }
    _ins.reset();
    _isForAndroid = false;
    _isForAmazon = false;
}

std::shared_ptr<rt::Stage> AneGlobal::getStage() const {
    return publishedStage();
}

}  // namespace mobile
