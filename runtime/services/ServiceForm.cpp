/*
 * Turns a ServiceForm description into a tree of display objects and puts it on the stage or takes
 * it off. The build step first computes every vertical position from the top edge of the panel,
 * then adds the children from back to front: cover, panel, texts, rows, buttons. The finished
 * layer keeps copies of the callbacks, so it does not depend on the description afterwards. The
 * caller holds the layer returned by showing the form and hands it back to close it.
 */
#include "services/ServiceForm.h"

#include "display/ArtSource.h"
#include "display/Container.h"
#include "display/Shape.h"
#include "display/Stage.h"

namespace rt {

namespace {

// Colours are ARGB with alpha in the top byte. Only the cover is translucent (0x99 of 0xff, 60 %);
// the others are opaque.
constexpr std::uint32_t COVER = 0x99000000;
constexpr std::uint32_t PANEL = 0xfff2f2f2;
constexpr std::uint32_t RULE = 0xffd4d4d4;
constexpr std::uint32_t TITLE = 0xff202020;
constexpr std::uint32_t TEXT = 0xff404040;
constexpr std::uint32_t BUTTON = 0xff3b6fb6;
constexpr std::uint32_t BUTTON_TEXT = 0xffffffff;
constexpr double ROW = 24, BUTTON_HEIGHT = 40, BUTTON_GAP = 20;

std::shared_ptr<Shape> box(Rect r, std::uint32_t argb) {
    return std::make_shared<Shape>(std::make_shared<RectArt>(r, argb));
}

// Makes a wrapped text field of fixed size at the position of r. It ignores the mouse, so a click
// on the text is not taken by the field instead of the button, row or panel it lies on.
std::shared_ptr<TextField> label(const std::string& name, const std::string& text, Rect r,
                                 double size, std::uint32_t argb, TextFormat::Align align) {
    auto t = std::make_shared<TextField>();
    t->setName(name);
    TextFormat f;
    f.size = size;
    f.color = argb;
    f.align = align;
    t->setFormat(f);
    t->setWordWrap(true);
    t->setFieldSize(r.width, r.height);
    t->setX(r.x);
    t->setY(r.y);
    t->setText(text);
    t->setMouseEnabled(false);
    return t;
}

// Cuts a long list so that the summary row counts towards MAX_ROWS. Ten rows give the first seven
// and "and 3 more"; nine give seven and "and 2 more". The remainder is computed before the summary
// is appended, while out holds only real rows.
std::vector<ServiceForm::Row> shownRows(const std::vector<ServiceForm::Row>& rows) {
    if (rows.size() <= ServiceForm::MAX_ROWS) return rows;
    std::vector<ServiceForm::Row> out(rows.begin(), rows.begin() + ServiceForm::MAX_ROWS - 1);
    out.push_back({"and " + std::to_string(rows.size() - out.size()) + " more", ""});
    return out;
}

}  // namespace

std::shared_ptr<Container> ServiceForm::build(double stageWidth, double stageHeight) const {
    const bool top = place == Place::Top;
    // Worked example: a centred form with two message lines, no rows and one button has its
    // message at 60, rowsEnd at 100, buttonsY at 124 and a height of 124 + 40 + 16 = 180. On a
    // stage 600 high its top edge is at 210.
    const auto rowsShown = shownRows(rows);
    // The panel's layout from its top edge: title, message, rows, buttons.
    const double titleY = top ? 8 : 16, titleHeight = top ? 24 : 40;
    const double messageY = titleY + titleHeight + 4;
    const double rowsY = messageY + messageLines * 20;
    const double rowsEnd = rowsY + static_cast<double>(rowsShown.size()) * ROW;
    const double buttonsY = rowsEnd + 24;
    const double height =
        buttons.empty() ? rowsEnd + (top ? 8 : 16) : buttonsY + BUTTON_HEIGHT + 16;
    const Rect panel{stageWidth / 2 - width / 2, top ? 8 : stageHeight / 2 - height / 2, width,
                     height};

    auto layer = std::make_shared<Container>();
    layer->setName(name);
    // Added before the panel so that it lies beneath it; later children are drawn on top.
    if (modal) layer->addChild(box({0, 0, stageWidth, stageHeight}, COVER));
    auto surface = box(panel, PANEL);
    layer->addChild(surface);
    if (onTap) {
        layer->setButtonMode(true);
        // Captures a copy of the callback, not this, because the layer can outlive the form it was
        // built from.
        auto tap = onTap;
        layer->addEventListener(Event::CLICK, [tap](Event&) { tap(); });
    }
    const auto titleAlign = top ? messageAlign : TextFormat::Align::Center;
    layer->addChild(label("title", title,
                          {panel.x + 10, panel.y + titleY, panel.width - 20, titleHeight},
                          top ? 16 : 20, TITLE, titleAlign));
    layer->addChild(label("message", message,
                          {panel.x + 10, panel.y + messageY, panel.width - 20, messageLines * 20.0},
                          14, TEXT, messageAlign));
    // Rows are named by position: "row0", "row1" and so on, including the summary row. With its
    // children closed to the mouse, a row acts as one target.
    for (std::size_t i = 0; i < rowsShown.size(); ++i) {
        const double y = panel.y + rowsY + static_cast<double>(i) * ROW;
        auto row = std::make_shared<Container>();
        row->setName("row" + std::to_string(i));
        row->setMouseChildren(false);
        row->addChild(box({panel.x + 20, y, panel.width - 40, 1}, RULE));
        row->addChild(label("name", rowsShown[i].name, {panel.x + 20, y + 3, panel.width - 130, 20},
                            14, TITLE, TextFormat::Align::Left));
        row->addChild(label("value", rowsShown[i].value,
                            {panel.x + panel.width - 110, y + 3, 90, 20}, 14, TITLE,
                            TextFormat::Align::Right));
        layer->addChild(row);
    }
    // Each row draws a rule at its top edge, so the last one needs this extra rule below it.
    if (!rowsShown.empty())
        layer->addChild(box({panel.x + 20, panel.y + rowsEnd, panel.width - 40, 1}, RULE));
    const double n = static_cast<double>(buttons.size());
    // Centres the buttons as a group: two of width 110 with one gap take 240, which leaves 80 on
    // either side in a panel of width 400.
    const double total = n * buttonWidth + (n > 0 ? (n - 1) * BUTTON_GAP : 0);
    double x = panel.x + (panel.width - total) / 2;
    for (const auto& b : buttons) {
        auto button = std::make_shared<Container>();
        button->setName(b.name);
        button->setX(x);
        button->setY(panel.y + buttonsY);
        button->addChild(box({0, 0, buttonWidth, BUTTON_HEIGHT}, BUTTON));
        button->addChild(label("label", b.label, {0, 9, buttonWidth, 24}, 16, BUTTON_TEXT,
                               TextFormat::Align::Center));
        button->setButtonMode(true);
        auto click = b.onClick;
        // A button without a callback still accepts clicks and does nothing; calling an empty
        // std::function would throw.
        button->addEventListener(Event::CLICK, [click](Event&) {
            if (click) click();
        });
        layer->addChild(button);
        x += buttonWidth + BUTTON_GAP;
    }
    return layer;
}

// The layout uses the stage's size at this moment. The returned layer is what closeServiceForm
// needs later.
std::shared_ptr<Container> showServiceForm(const std::weak_ptr<Stage>& stage,
                                           const ServiceForm& form) {
    auto s = stage.lock();
    if (!s) return nullptr;
    auto layer = form.build(s->stageWidth(), s->stageHeight());
    s->addChild(layer);
    return layer;
}

// The caller's pointer keeps the layer alive while it is detached and is cleared only afterwards,
// so closing the same form twice is harmless. A form already taken off its parent is just
// forgotten.
void closeServiceForm(std::shared_ptr<Container>& form) {
    if (!form) return;
    if (auto parent = form->parent()) parent->removeChild(*form);
    form.reset();
}

}  // namespace rt
