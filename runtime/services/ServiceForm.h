#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/TextField.h"

namespace rt {

class Container;
class Stage;

// What a simulated service shows on the stage while the user has something to look at or
// answer: a light panel with a title, a message, optional rows of a name and a value, and a
// row of blue buttons, each reachable by its instance name ("@stage.dialog.b0"). One look for
// every simulated service, so that a screenshot shows which service is asking.
struct ServiceForm {
    struct Button {
        std::string name;
        std::string label;
        std::function<void()> onClick;
    };
    struct Row {
        std::string name;
        std::string value;
    };
    enum class Place { Centre, Top };

    std::string name;  // the form's instance name on the stage
    std::string title;
    std::string message;
    std::vector<Row> rows;
    std::vector<Button> buttons;
    Place place = Place::Centre;
    // A modal form lies on a dimmed cover that takes every pointer event beside it.
    bool modal = false;
    double width = 400;
    double buttonWidth = 110;
    int messageLines = 2;
    TextFormat::Align messageAlign = TextFormat::Align::Center;
    // A click anywhere on the panel (a banner's tap); none makes the panel a plain surface.
    std::function<void()> onTap;

    // The most rows a form shows; the rest are summed up in one last row.
    static constexpr std::size_t MAX_ROWS = 8;

    // The form laid out for a stage of this size.
    std::shared_ptr<Container> build(double stageWidth, double stageHeight) const;
};

// Builds the form and puts it on top of the stage; null when the stage is gone.
std::shared_ptr<Container> showServiceForm(const std::weak_ptr<Stage>& stage,
                                           const ServiceForm& form);
// Takes a shown form off the stage and forgets it; nothing when there is none.
void closeServiceForm(std::shared_ptr<Container>& form);

}  // namespace rt
