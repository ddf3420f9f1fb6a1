/*
 * Sets up the badge's number field on frame 1: wrapped, auto-sized from the left, TEXT_WIDTH wide,
 * its height kept.
 */
#include "gui/ItemIconCount.h"

#include "display/TextField.h"

namespace gui {

ItemIconCount::ItemIconCount() {
    addFrameScript(1, &ItemIconCount::frame1);
}

void ItemIconCount::frame1() {
    stop();
    auto text = child<rt::TextField>("itemsnum");
    if (!text) return;
    text->setWordWrap(true);
    text->setAutoSize(rt::TextField::AutoSize::Left);
    text->setFieldSize(TEXT_WIDTH, text->fieldHeight());
}

}  // namespace gui
