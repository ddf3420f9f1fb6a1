#pragma once

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "art/Attributes.h"
#include "art/SvgLayers.h"
#include "art/SymbolParser.h"
#include "art/Template.h"

namespace rt {

// Walks the elements of a symbol file, making the template of its display tree: named
// elements become children, the unnamed art between them runs of art drawn by librsvg.
class SymbolWalker {
  public:
    using FrameSet = svg::FrameSet;

    // A run of unnamed art being collected: consecutive elements on the same frames. Segments
    // are runs of siblings, split where the run goes into or out of an unnamed group.
    struct Run {
        bool open = false;
        FrameSet frames;
        double opacity = 1;  // of the unnamed groups it lies in
        std::vector<std::vector<pugi::xml_node>> segments;
    };

    // The named node whose content is being read.
    struct Scope {
        Scope(NodeTemplate& n, Matrix toLocal, int f) : node(n), docToLocal(toLocal), frames(f) {}
        NodeTemplate& node;
        Matrix docToLocal;
        int frames;
        Run run;
        bool newSegment = true;
        std::map<std::string, std::vector<FrameSet>> names;
        std::vector<std::shared_ptr<const ChildTemplate>> children;
        pugi::xml_node element;  // the named element (none for the root)
        bool saidTurned = false;
    };

    SymbolWalker(const std::string& label, const std::string& bytes, std::shared_ptr<SvgFile> file,
                 std::shared_ptr<ArtContext> context, const TimelineMaker& makeTimeline)
        : label_(label),
          bytes_(bytes),
          file_(std::move(file)),
          context_(std::move(context)),
          makeTimeline_(makeTimeline) {}
    // Its layers keep a reference to its elements.
    SymbolWalker(const SymbolWalker&) = delete;
    SymbolWalker& operator=(const SymbolWalker&) = delete;

    void setFile(std::shared_ptr<SvgFile> file) { file_ = std::move(file); }

    void setPrefix(const std::string& prefix);

    void collectIds(pugi::xml_node n);

    // A <use> draws a copy of what it links to as the file has it, but splitting takes the
    // opacity off named elements and the groups around them: what a <use> links to that holds
    // a named element is kept as written, in <defs> of its own, and the <use> links there.
    void keepLinkedOriginals(pugi::xml_node root);

    bool holdsNamed(pugi::xml_node n) const;

    [[noreturn]] void fail(pugi::xml_node n, const std::string& what) const;

    int lineOf(pugi::xml_node n) const;

    std::string describe(pugi::xml_node n) const;

    bool named(pugi::xml_node n) const;

    // Whether an unnamed group holds anything that must be read one by one: named elements
    // or elements that carry the format's attributes.
    bool needsSplit(pugi::xml_node g) const;

    // The named elements and format attributes in a piece of art drawn whole: they are art like
    // the rest, which is said once. `nodes` are the piece's elements, `self` whether they count
    // themselves or only what is inside them.
    void warnWhole(pugi::xml_node about, const std::vector<pugi::xml_node>& nodes, bool self,
                   const std::string& why) const;

    void warnMasked(pugi::xml_node g) const;

    // Found once per file, and only in files that mention blending at all.
    void findLayers(pugi::xml_node root) { layers_.findLayers(root, bytes_); }

    Matrix transformOf(pugi::xml_node n) const;

    template <class F>
    auto attr(pugi::xml_node n, const char* name, F parse) const {
        try {
            return parse(std::string_view(n.attribute(name).value()));
        } catch (const svg::BadValue& e) {
            fail(n, std::string(name) + " " + e.what());
        }
    }

    std::string idOf(pugi::xml_node n);

    std::string newId();

    // The opacity an element sets (style before attribute), in 0..1.
    double opacityOf(pugi::xml_node n) const;

    // Takes an element's opacity out of the document librsvg draws: the display object made
    // of it carries the opacity instead, for everything inside (text fields and instances
    // too), and hit tests read its shape at full strength.
    double takeOpacity(pugi::xml_node n) const;

    // Reads the content of `parent` (the named node of `s` or an unnamed group inside it);
    // `opacity` is that of the unnamed groups between them.
    void content(Scope& s, pugi::xml_node parent, const Matrix& parentDoc, const FrameSet& on,
                 double opacity = 1);

    // Ends the current run: one shape of art drawn from its elements.
    void flush(Scope& s);

    // A layered piece in a turned or mirrored child is drawn upright and then turned.
    void warnTurned(Scope& s) const;

    void namedChild(Scope& s, pugi::xml_node c, const Matrix& parentDoc, const FrameSet& on,
                    double opacity);

    // Whether a transform skews (and does not flatten the element, which fails later).
    static bool skews(const Matrix& m);

    void finish(Scope& s);

    std::vector<ParsedSvg::Reference> takeReferences() { return std::move(references_); }

  private:
    const std::string& label_;
    const std::string& bytes_;
    std::shared_ptr<SvgFile> file_;
    std::shared_ptr<ArtContext> context_;
    const TimelineMaker& makeTimeline_;
    std::string labelAttr_ = "inkscape:label";
    std::string groupModeAttr_ = "inkscape:groupmode";
    std::set<std::string> ids_;
    std::map<std::string, pugi::xml_node> elements_;  // by id, as the file has them
    int lastId_ = 0;
    SvgLayers layers_{elements_};
    std::vector<ParsedSvg::Reference> references_;
};

}  // namespace rt
