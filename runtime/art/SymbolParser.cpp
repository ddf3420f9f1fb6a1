#include "art/SymbolParser.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "art/ArtError.h"
#include "art/Attributes.h"
#include "art/StyleSheet.h"
#include "art/SvgNodes.h"
#include "art/SymbolWalker.h"
#include "art/TextLimits.h"
#include "log/DebugLog.h"

namespace rt {

namespace {

using svg::BadValue;
using svg::kMaxDepth;
using svg::localName;
using svg::tooDeep;

int lineAt(const std::string& bytes, std::ptrdiff_t offset) {
    auto end = bytes.begin() +
               std::clamp<std::ptrdiff_t>(offset, 0, static_cast<std::ptrdiff_t>(bytes.size()));
    return 1 + static_cast<int>(std::count(bytes.begin(), end, '\n'));
}

}  // namespace

ParsedSvg parseSvg(const std::filesystem::path& path, const std::string& label,
                   const std::string& bytes, bool structure,
                   const std::shared_ptr<ArtContext>& context, const TimelineMaker& makeTimeline) {
    pugi::xml_document doc;
    pugi::xml_parse_result ok =
        doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    if (!ok)
        throw ArtError(label + ": line " + std::to_string(lineAt(bytes, ok.offset)) +
                       ": malformed XML (" + ok.description() + ")");
    pugi::xml_node root = doc.document_element();
    if (localName(root.name()) != "svg")
        throw ArtError(label + ": <" + root.name() + "> (line " +
                       std::to_string(lineAt(bytes, root.offset_debug())) +
                       "): the root element is not <svg>");

    std::string prefix = "inkscape";
    for (auto a : root.attributes()) {
        std::string_view n(a.name());
        if (n.substr(0, 6) == "xmlns:" &&
            std::string_view(a.value()) == "http://www.inkscape.org/namespaces/inkscape")
            prefix = std::string(n.substr(6));
    }

    ParsedSvg out;
    SymbolWalker walker(label, bytes, nullptr, context, makeTimeline);
    walker.setPrefix(prefix);
    if (auto deep = tooDeep(root))
        walker.fail(deep,
                    "elements are nested more than " + std::to_string(kMaxDepth) + " levels deep");

    Rect viewBox;
    bool sized = false;  // the root was given the viewBox it takes
    if (auto vb = root.attribute("viewBox")) {
        std::string text = vb.value();
        std::replace(text.begin(), text.end(), ',', ' ');
        std::istringstream in(text);
        double v[4];
        std::string rest;
        if (!(in >> v[0] >> v[1] >> v[2] >> v[3]) || (in >> rest) || v[2] <= 0 || v[3] <= 0)
            walker.fail(root, "viewBox \"" + std::string(vb.value()) +
                                  "\" is not \"minX minY width height\"");
        viewBox = {v[0], v[1], v[2], v[3]};
    } else if (!root.attribute("width") && !root.attribute("height")) {
        // librsvg draws a document that gives no size over the extent of its drawing; so does
        // the game, and the rewritten text says so with a viewBox.
        viewBox = SvgFile::drawingExtent(bytes, path);
        if (viewBox.empty() || !std::isfinite(viewBox.x) || !std::isfinite(viewBox.y) ||
            !std::isfinite(viewBox.width) || !std::isfinite(viewBox.height))
            walker.fail(root,
                        "it needs a viewBox (or a width and a height): it draws nothing to "
                        "measure");
        char text[128];
        std::snprintf(text, sizeof text, "%.10g %.10g %.10g %.10g", viewBox.x, viewBox.y,
                      viewBox.width, viewBox.height);
        DebugLog::warn("art: " + label + ": " + walker.describe(root) +
                       ": it has no viewBox, width or height, so it takes the extent of its "
                       "drawing, viewBox \"" +
                       text + "\"");
        root.append_attribute("viewBox") = text;
        sized = true;
    } else {
        try {
            viewBox = {0, 0, svg::parseLength(root.attribute("width").value()),
                       svg::parseLength(root.attribute("height").value())};
        } catch (const BadValue&) {
            walker.fail(root, "it needs a viewBox (or a width and a height)");
        }
        if (viewBox.empty()) walker.fail(root, "it needs a viewBox (or a width and a height)");
    }
    out.file = std::make_shared<SvgFile>(path, label, viewBox);

    // Pieces are drawn on their own and wrapped in groups of their own, where the stylesheet's
    // selectors would match otherwise than in the file.
    if (bytes.find("<style") != std::string::npos || bytes.find(":style") != std::string::npos)
        inlineStyleSheets(root);
    // Text librsvg would draw too large is said after what the structure says of named text,
    // in the file's own terms (before the walk gives elements ids).
    auto oversized =
        oversizedText(root, label, [&](pugi::xml_node n) { return walker.describe(n); });

    // One user unit is one stage unit: the document says it is as large as its viewBox,
    // which is how librsvg measures its elements (it would measure a file 120mm wide over
    // a viewBox 120 wide in millimetres, while drawing it in units).
    auto sizeRoot = [&] {
        for (auto [name, size] : {std::pair{"width", viewBox.width}, {"height", viewBox.height}}) {
            char text[32];
            std::snprintf(text, sizeof text, "%.10g", size);
            if (!root.attribute(name)) root.append_attribute(name);
            root.attribute(name).set_value(text);
        }
    };

    if (structure) {
        sizeRoot();
        SymbolWalker& w = walker;
        w.setFile(out.file);
        w.collectIds(doc);
        w.keepLinkedOriginals(root);
        w.findLayers(doc);
        auto node = std::make_shared<NodeTemplate>();
        if (root.attribute("data-frames"))
            node->frames = w.attr(root, "data-frames", svg::parseFrameCount);
        if (root.attribute("data-labels"))
            node->labels = w.attr(root, "data-labels", [&](std::string_view v) {
                return svg::parseLabels(v, node->frames);
            });
        SymbolWalker::Scope scope{*node, Matrix{}, node->frames};
        w.content(scope, root, Matrix{}, svg::allFrames(node->frames));
        w.flush(scope);
        w.finish(scope);
        out.root = std::move(node);
        out.references = w.takeReferences();
        std::ostringstream text;
        doc.save(text, "", pugi::format_raw);
        out.file->setText(text.str());
    } else if (sized) {
        // A picture is drawn over its viewBox: the document must give the one it takes.
        sizeRoot();
        std::ostringstream text;
        doc.save(text, "", pugi::format_raw);
        out.file->setText(text.str());
    } else {
        out.file->setText(bytes);
    }
    if (oversized) throw ArtError(*oversized);
    out.file->open(bytes);
    // Pieces measured by drawing are measured side by side when one of them is shown.
    if (out.file->measuredPieces().size() >= 2) out.file->startSideHandle();
    return out;
}

}  // namespace rt
