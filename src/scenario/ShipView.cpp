/*
 * Finds a view's named art parts, turning an absent one into a logged warning and a null result,
 * which show passes over.
 */
#include "scenario/ShipView.h"

#include "base/Log.h"

namespace scenario {

std::shared_ptr<rt::Container> ShipView::part(std::string_view name) const {
    auto found = child<rt::Container>(name);
    if (!found)
        game::engineLog("[!]", className_, "",
                        "Part '" + std::string(name) + "' is missing from the art.");
    return found;
}

void ShipView::show(std::string_view name, bool visible) const {
    if (auto p = part(name)) p->setVisible(visible);
}

}  // namespace scenario
