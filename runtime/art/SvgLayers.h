#pragma once

#include <pugixml.hpp>

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace rt {

// Which elements of a symbol file librsvg draws through layers of their own, and where art
// blends with what is drawn before it.
//
// Blending. An element with a mix-blend-mode blends with what is drawn before it on the
// layer it lies on (that of its nearest ancestor that librsvg draws on a layer of its own,
// or the document's); a filter reading BackgroundImage reads everything drawn before it.
// Drawn in a piece of its own, it would blend with transparency instead, so everything
// from the start of that layer up to it is drawn as one piece, as the file draws it.
class SvgLayers {
  public:
    // `elements` are the file's elements by id, as the file has them (kept by the caller).
    explicit SvgLayers(const std::map<std::string, pugi::xml_node>& elements)
        : elements_(elements) {}

    // Found once per file, and only in files that mention blending at all.
    void findLayers(pugi::xml_node root, const std::string& bytes);
    // Whether the file mentions blending at all.
    bool blending() const { return blending_; }
    // Whether librsvg draws `n` on a layer of its own (found by findLayers).
    bool isolated(pugi::xml_node n) const { return layers_.count(n) > 0; }
    // The child of `layer` that holds the last element blending with art drawn before it on
    // that layer (null when none does); `blender` is that element.
    pugi::xml_node blendHorizon(pugi::xml_node layer, bool document, pugi::xml_node& blender) const;
    // Whether librsvg draws the element, or anything inside or around it, through a scratch
    // surface of the document's size.
    bool layered(pugi::xml_node n) const;
    // The same, split: the element or anything inside it, or one of its ancestors.
    bool layeredWithin(pugi::xml_node n) const { return layeredSubtree(n); }
    bool underLayer(pugi::xml_node n) const;
    // Whether the file has markers, which librsvg's ink rectangles leave out.
    bool hasMarkers() const;

  private:
    bool readsBackground(pugi::xml_node n) const;
    bool blendsAfter(pugi::xml_node n, bool document, bool onLayer, bool& drawn,
                     pugi::xml_node& blender) const;
    bool layer(pugi::xml_node n, int depth = 0) const;
    bool layeredSubtree(pugi::xml_node n, int depth = 0) const;
    // The element a property's "url(#id)" links to, or none.
    pugi::xml_node linked(std::string_view v) const;
    bool paintsWithLayers(pugi::xml_node n, int depth) const;

    const std::map<std::string, pugi::xml_node>& elements_;
    bool blending_ = false;
    std::map<std::string, pugi::xml_node> byId_;
    std::set<pugi::xml_node> layers_;  // the elements librsvg draws on a layer of their own
};

}  // namespace rt
