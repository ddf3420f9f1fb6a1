#include "event/GlobalEvent.h"

namespace event {

std::string GlobalEvent::toString() const {
    // The platform's standard description; an event outside a dispatch reads as at its target.
    return "[GlobalEvent type=\"" + type() + "\" bubbles=" + (bubbles() ? "true" : "false") +
           " cancelable=" + (cancelable() ? "true" : "false") + " eventPhase=2]";
}

}  // namespace event
