/*
 * Turns a manifest of named symbols into display trees, pictures and sound paths. LibraryState
 * does the work and Library forwards to it. Loading is a queue: begin checks the manifest and
 * makes one job per distinct file, step reads one job and stores the result in the symbols that
 * share it, and finish checks the references between symbols once the queue is empty. After that,
 * build finds a symbol by name and makes fresh objects from its shared timeline, using a
 * registered class where there is one. Registered classes, the runtime and the display scale
 * outlive a reload, while symbols, jobs and cached rasters are dropped by begin.
 */
#include "art/Library.h"

#include <algorithm>

#include <toml++/toml.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "art/PictureArt.h"
#include "art/RasterCache.h"
#include "art/SymbolParser.h"
#include "display/Shape.h"
#include "display/TextField.h"

namespace rt {

namespace {

// The clip flag records at registration whether the class is a Clip, so that kindOf can answer
// without making an object.
struct Factory {
    std::function<std::shared_ptr<Container>()> make;
    bool clip = true;
};

// Filled in stages: begin sets kind, path and label, step sets what was read from the file, and
// picture() makes the picture on first request. A clip or container ends up with root and svg, a
// picture with either svg or png and its size, a sound with neither.
struct Symbol {
    SymbolKind kind = SymbolKind::None;
    std::filesystem::path path;
    std::string label;  // the file as messages name it
    std::shared_ptr<const NodeTemplate> root;
    std::shared_ptr<const SvgFile> svg;
    std::string png;
    double pngWidth = 0, pngHeight = 0;
    std::shared_ptr<const PictureData> picture;
};

// One file to read, with the symbols drawn from it.
struct FileJob {
    std::filesystem::path path;
    std::string label;
    std::uint64_t size = 0;
    SymbolKind kind = SymbolKind::None;  // what the file is read as
    bool structure = false;              // a clip or container uses it
    // Several manifest entries may name one file, and they all receive the result of its single
    // read.
    std::vector<std::string> symbols;
};

// Lower-cased so that "A.SVG" compares equal to ".svg". The cast to unsigned char is needed
// because tolower is undefined for negative values, which a plain char may hold.
std::string extensionOf(const std::filesystem::path& p) {
    std::string e = p.extension().string();
    for (auto& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return e;
}

// An unnamed child keeps whatever name the object already has. The other values overwrite the
// object's own.
void place(DisplayObject& o, const ChildTemplate& c) {
    if (!c.name.empty()) o.setName(c.name);
    o.setX(c.x);
    o.setY(c.y);
    o.setScaleX(c.scaleX);
    o.setScaleY(c.scaleY);
    o.setRotation(c.rotation);
    o.setAlpha(c.alpha);
    o.setVisible(c.visible);
}

// A positive width gives a box of that width whose height is measured from the text, wrapped at
// the width only if the child wraps: text measured 20 high gets a field 24 high. Without a width
// the field starts at zero size and grows by auto-size in the direction of its alignment.
std::shared_ptr<DisplayObject> makeText(const ChildTemplate& c) {
    auto t = std::make_shared<TextField>();
    t->setFormat(c.text.format);
    t->setText(c.text.text);
    if (c.text.width > 0) {
        double h =
            measureText(c.text.text, c.text.format, c.text.wrap ? c.text.width : 0).height + 4;
        t->setFieldSize(c.text.width, h);
        if (c.text.wrap) {
            t->setWordWrap(true);
            t->setAutoSize(TextField::AutoSize::Left);
        }
    } else {
        using Align = TextFormat::Align;
        t->setFieldSize(0, 0);
        t->setAutoSize(c.text.format.align == Align::Center  ? TextField::AutoSize::Center
                       : c.text.format.align == Align::Right ? TextField::AutoSize::Right
                                                             : TextField::AutoSize::Left);
    }
    place(*t, c);
    return t;
}

// Keys of a child of a timeline-less container: their values on frame 1.
void applyFirstKeys(DisplayObject& o, const std::vector<KeyFrame>& keys) {
    // The keys are taken to be in frame order, so the front one is the earliest. It is applied
    // whatever its frame: a sole key "5: x=10" puts the child at x 10. A property the key leaves
    // out keeps the value it had from its creation.
    if (keys.empty()) return;
    const KeyFrame& k = keys.front();
    if (k.x) o.setX(*k.x);
    if (k.y) o.setY(*k.y);
    if (k.scaleX) o.setScaleX(*k.scaleX);
    if (k.scaleY) o.setScaleY(*k.scaleY);
    if (k.rotation) o.setRotation(*k.rotation);
    if (k.alpha) o.setAlpha(*k.alpha);
}

}  // namespace

// Has to be owned by a shared_ptr: makeTimeline takes weak_from_this, and without an owner that
// pointer would be empty and instances would come out null.
class LibraryState : public std::enable_shared_from_this<LibraryState> {
  public:
    // Shared with the parsed files and the picture art, so it is kept across loads; begin only
    // empties its cache.
    std::shared_ptr<ArtContext> context = std::make_shared<ArtContext>();
    std::weak_ptr<Runtime> runtime;
    // The transparent comparison lets a string_view be looked up without making a string.
    std::map<std::string, Symbol, std::less<>> symbols;
    // Not cleared by begin, so classes may be registered before the load and stay registered
    // through a reload.
    std::map<std::string, Factory, std::less<>> factories;

    std::vector<FileJob> jobs;
    // Index of the first job still to be read; those before it must not be reordered.
    std::size_t next = 0;
    std::uint64_t bytesLoaded = 0, bytesTotal = 0;
    // True before the first begin, so that step does nothing on an empty library. During a load it
    // becomes true only at the end of finish, after the checks have passed.
    bool done = true;
    // Whether a manifest may name files outside its folder (a tool that checks one file).
    bool filesAnywhere = false;
    // data-symbol references by the symbol that holds them.
    std::map<std::string, std::vector<ParsedSvg::Reference>> references;

    // The pointer stays good while the symbol is in the map, that is until the next begin.
    const Symbol* find(std::string_view name) const {
        auto it = symbols.find(name);
        return it == symbols.end() ? nullptr : &it->second;
    }

    // The manifest's kind wins over a registered class of the same name; the class decides only
    // for names the manifest lacks.
    SymbolKind kindOf(std::string_view name) const {
        if (auto* s = find(name)) return s->kind;
        if (auto it = factories.find(name); it != factories.end())
            return it->second.clip ? SymbolKind::Clip : SymbolKind::Container;
        return SymbolKind::None;
    }

    // Turns parsed children into placements whose create functions make a new object per call, so
    // one timeline can serve many instances. The lambdas capture c by copy because the loop's
    // reference does not outlive the loop.
    std::shared_ptr<const Timeline> makeTimeline(const NodeTemplate& node) {
        auto t = std::make_shared<Timeline>();
        t->totalFrames = node.frames;
        t->labels = node.labels;
        // Weak because the symbols held by this state own the timelines, and the timelines own
        // these lambdas: a strong pointer would close a ring and the state would never be freed.
        std::weak_ptr<LibraryState> weak = weak_from_this();
        for (auto& c : node.children) {
            Placement p;
            p.name = c->name;
            p.ranges = c->ranges;
            p.keys = c->keys;
            switch (c->kind) {
                case ChildTemplate::Kind::Art:
                    p.create = [c] {
                        auto shape = std::make_shared<Shape>(c->art);
                        // Only the alpha is set on a shape here; its name is given by whoever
                        // places it.
                        shape->setAlpha(c->alpha);
                        return shape;
                    };
                    break;
                case ChildTemplate::Kind::Text:
                    p.create = [c] { return makeText(*c); };
                    break;
                case ChildTemplate::Kind::Clip:
                    p.create = [c, weak]() -> std::shared_ptr<DisplayObject> {
                        auto clip = std::make_shared<Clip>();
                        if (auto s = weak.lock()) clip->setRuntime(s->runtime);
                        clip->setTimeline(c->content->timeline);
                        place(*clip, *c);
                        return clip;
                    };
                    break;
                case ChildTemplate::Kind::Instance:
                    p.create = [c, weak]() -> std::shared_ptr<DisplayObject> {
                        auto s = weak.lock();
                        // The timeline may outlive the library; an instance can then no longer be
                        // looked up and the placement yields nothing.
                        if (!s) return nullptr;
                        // The symbol is looked up by name when the instance is created, not when
                        // the timeline is made, so the order in which the files are read does not
                        // matter to the parser.
                        auto o = s->build(c->symbol);
                        place(*o, *c);
                        return o;
                    };
                    break;
            }
            t->placements.push_back(std::move(p));
        }
        return t;
    }

    // Pictures and sounds are settled first, so a registered class has no effect on them. What
    // remains is a clip or container, or a name known only by its class, in which case sym is null
    // and fac is valid.
    std::shared_ptr<DisplayObject> build(std::string_view name) {
        const Symbol* sym = find(name);
        auto fac = factories.find(name);
        if (!sym && fac == factories.end())
            throw ArtError("art library: no symbol named '" + std::string(name) + "'");
        if (sym && sym->kind == SymbolKind::Picture) {
            auto p = std::make_shared<Picture>(picture(name));
            p->setRuntime(runtime);
            p->setClassName(std::string(name));
            return p;
        }
        if (sym && sym->kind == SymbolKind::Sound)
            throw ArtError("art library: '" + std::string(name) +
                           "' is a sound, not a display symbol");
        std::shared_ptr<Container> obj;
        // A registered class takes precedence over the manifest's kind. Past this test sym cannot
        // be null, since a name with neither was refused above.
        if (fac != factories.end())
            obj = fac->second.make();
        else if (sym->kind == SymbolKind::Container)
            obj = std::make_shared<Container>();
        else
            obj = std::make_shared<Clip>();
        obj->setRuntime(runtime);
        obj->setClassName(std::string(name));
        if (sym && sym->root)
            install(*obj, *sym->root);
        else if (auto* clip = dynamic_cast<Clip*>(obj.get()))
            clip->setTimeline(nullptr);  // no art: an empty frame 1, whose script still runs
        obj->finishConstruction();
        return obj;
    }

    // Goes by the object's real type, not by the manifest's kind. A Clip gets the timeline and
    // manages its children itself; a plain Container has no frames, so the children of frame 1 are
    // created once and stay.
    void install(Container& obj, const NodeTemplate& node) {
        if (auto* clip = dynamic_cast<Clip*>(&obj)) {
            clip->setTimeline(node.timeline);
            return;
        }
        for (auto& p : node.timeline->placements) {
            // A child that first appears on a later frame is left out of a container altogether.
            if (!p.onFrame(1) || !p.create) continue;
            auto child = p.create();
            if (!child) continue;
            // Needed for shapes, whose create function sets no name.
            if (!p.name.empty()) child->setName(p.name);
            applyFirstKeys(*child, p.keys);
            obj.addChild(child);
        }
    }

    // The symbol's file must have been read before this is called, because the picture made on the
    // first call is kept and handed to all later callers.
    std::shared_ptr<const PictureData> picture(std::string_view name) {
        auto it = symbols.find(name);
        if (it == symbols.end() || it->second.kind != SymbolKind::Picture)
            throw ArtError("art library: no picture named '" + std::string(name) + "'");
        Symbol& s = it->second;
        if (!s.picture) {
            std::shared_ptr<const ArtSource> art;
            if (s.svg)
                art = std::make_shared<PictureArt>(s.svg, context);
            else
                art =
                    std::make_shared<PictureArt>(s.label, s.png, s.pngWidth, s.pngHeight, context);
            auto b = art->bounds();
            s.picture = std::make_shared<PictureData>(b.width, b.height, std::move(art));
        }
        return s.picture;
    }

    // The old load is discarded before the new manifest is looked at, so a failure here leaves no
    // earlier symbols to fall back on. Everything the manifest can get wrong is reported before
    // the first file is parsed.
    void begin(const std::filesystem::path& dir) {
        symbols.clear();
        jobs.clear();
        references.clear();
        next = 0;
        bytesLoaded = bytesTotal = 0;
        done = false;
        context->cache.clear();

        std::filesystem::path manifest = dir / "manifest.toml";
        std::string mlabel = manifest.lexically_normal().generic_string();
        // The error_code overloads keep the filesystem calls from throwing their own exceptions,
        // so that callers see ArtError alone from these checks.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(manifest, ec))
            throw ArtError(mlabel + ": missing (the art folder needs a manifest)");
        toml::table table;
        try {
            table = toml::parse_file(manifest.string());
        } catch (const toml::parse_error& e) {
            throw ArtError(mlabel + ": line " + std::to_string(e.source().begin.line) + ": " +
                           std::string(e.description()));
        }
        auto* list = table["symbols"].as_table();
        if (!list) throw ArtError(mlabel + ": no [symbols] table");
        // Index into jobs by file label, so that a file named by several symbols is queued, read
        // and counted once.
        std::map<std::string, std::size_t> jobOf;
        for (auto&& [key, value] : *list) {
            std::string name(key.str());
            std::string where = mlabel + ": symbol '" + name + "' (line " +
                                std::to_string(value.source().begin.line) + ")";
            auto* entry = value.as_table();
            if (!entry) throw ArtError(where + ": not { kind = \"...\", file = \"...\" }");
            // Unknown keys are refused, so a misspelled one is named in the message instead of
            // being ignored.
            for (auto&& [k, v] : *entry)
                if (k.str() != "kind" && k.str() != "file")
                    throw ArtError(where + ": unknown key '" + std::string(k.str()) +
                                   "' (kind, file)");
            // The result is empty both for a missing key and for a value that is not a string, so
            // both give the same message below.
            auto kind = (*entry)["kind"].value<std::string>();
            auto file = (*entry)["file"].value<std::string>();
            if (!kind) throw ArtError(where + ": no kind (clip, container, picture or sound)");
            if (!file || file->empty()) throw ArtError(where + ": no file");
            Symbol s;
            if (*kind == "clip")
                s.kind = SymbolKind::Clip;
            else if (*kind == "container")
                s.kind = SymbolKind::Container;
            else if (*kind == "picture")
                s.kind = SymbolKind::Picture;
            else if (*kind == "sound")
                s.kind = SymbolKind::Sound;
            else
                throw ArtError(where + ": unknown kind '" + *kind +
                               "' (clip, container, picture or sound)");
            // A manifest names its files relative to its folder, so that the art moves as one
            // folder (installed, or checked out anywhere): never by an absolute path.
            std::filesystem::path named(*file);
            // Joining dir with an absolute path would drop dir and use the named path alone.
            if (!filesAnywhere && named.has_root_path())
                throw ArtError(where + ": \"" + *file +
                               "\" is an absolute path (name the file relative to the art folder)");
            // Normalised so that "a/./b.svg" and "a/b.svg" get one label and thus share one job.
            s.path = (dir / named).lexically_normal();
            s.label = s.path.generic_string();
            std::string ext = extensionOf(s.path);
            // How the file is read, which differs from what the symbol is: Clip here stands for
            // SVG of every use. A picture in "a.svg" is read as Clip, a picture in "a.png" as
            // Picture.
            SymbolKind readAs = s.kind == SymbolKind::Sound ? SymbolKind::Sound
                                : ext == ".png"             ? SymbolKind::Picture
                                                            : SymbolKind::Clip;
            // PNG is accepted for pictures only, since clips and containers need the structure of
            // an SVG. A sound's extension is not checked.
            if (s.kind != SymbolKind::Sound && ext != ".svg" &&
                !(s.kind == SymbolKind::Picture && ext == ".png"))
                throw ArtError(where + ": " + s.label + " is not an SVG file" +
                               (s.kind == SymbolKind::Picture ? " (or PNG)" : ""));
            // For two symbols of one file the first inserts index 0 and is fresh; the second finds
            // that 0, skips the block and joins the same job.
            auto [it, fresh] = jobOf.try_emplace(s.label, jobs.size());
            if (fresh) {
                FileJob job;
                job.path = s.path;
                job.label = s.label;
                job.kind = readAs;
                if (!std::filesystem::is_regular_file(s.path, ec))
                    throw ArtError(s.label + ": missing file (symbol '" + name + "' in " + mlabel +
                                   ")");
                // Checked before it is added: on failure file_size returns the largest value,
                // which would ruin the total.
                job.size = std::filesystem::file_size(s.path, ec);
                if (ec) throw ArtError(s.label + ": cannot be read (" + ec.message() + ")");
                bytesTotal += job.size;
                jobs.push_back(std::move(job));
            }
            FileJob& job = jobs[it->second];
            // A job is read in one way only, so a sound entry may not name an SVG that a clip
            // already uses.
            if (job.kind != readAs)
                throw ArtError(where + ": " + s.label + " is also used as another kind of file");
            // One clip or container among the users is enough; a picture sharing the file does not
            // reset it.
            if (s.kind == SymbolKind::Clip || s.kind == SymbolKind::Container) job.structure = true;
            job.symbols.push_back(name);
            symbols.emplace(name, std::move(s));
        }
        // With no jobs step would have nothing to index, so the load is completed here.
        if (jobs.empty()) finish();
    }

    // Reads one job and returns whether more remain. The last job also runs finish, so an error
    // about references comes out of that call and not out of the one that read the faulty file.
    bool step() {
        if (done) return false;
        FileJob& job = jobs[next++];
        std::ifstream in(job.path, std::ios::binary);
        if (!in) throw ArtError(job.label + ": cannot be read");
        if (job.kind == SymbolKind::Sound) {
            // The mixer reads sounds itself; here it is only made sure they can be opened.
        } else {
            std::ostringstream buf;
            buf << in.rdbuf();
            std::string bytes = buf.str();
            if (job.kind == SymbolKind::Picture) {
                double w = 0, h = 0;
                if (!pngSize(bytes, w, h)) throw ArtError(job.label + ": not a PNG image");
                // Tested on the stated size before the picture is kept. The sides are doubles, so
                // their product cannot wrap: 100000 by 100000 gives 1e10, beyond 32 bits.
                if (w > kMaxRasterSide || h > kMaxRasterSide || w * h > kMaxRasterPixels)
                    throw ArtError(job.label + ": the PNG is " + std::to_string(std::uint64_t(w)) +
                                   " x " + std::to_string(std::uint64_t(h)) +
                                   " pixels, more than a picture may have (" +
                                   std::to_string(kMaxRasterSide) + " a side, " +
                                   std::to_string(std::uint64_t(kMaxRasterPixels)) + " in all)");
                for (auto& name : job.symbols) {
                    Symbol& s = symbols.at(name);
                    s.png = bytes;
                    s.pngWidth = w;
                    s.pngHeight = h;
                }
            } else {
                auto maker = [this](const NodeTemplate& n) { return makeTimeline(n); };
                ParsedSvg parsed =
                    parseSvg(job.path, job.label, bytes, job.structure, context, maker);
                for (auto& name : job.symbols) {
                    Symbol& s = symbols.at(name);
                    // Every user gets the file, for its viewBox or its picture. Only clips and
                    // containers get the node tree, and only their references are recorded for
                    // finish.
                    s.svg = parsed.file;
                    if (s.kind == SymbolKind::Clip || s.kind == SymbolKind::Container) {
                        s.root = parsed.root;
                        references[name] = parsed.references;
                    }
                }
            }
        }
        // Adds the size measured by begin, not the bytes just read, so the count ends exactly at
        // bytesTotal. Sounds count too, though only opened.
        bytesLoaded += job.size;
        if (next == jobs.size()) finish();
        return !done;
    }

    // Moves the files of the named symbols to the front of what is still to be read.
    void readFirst(const std::vector<std::string>& names) {
        auto wanted = [&](const FileJob& j) {
            for (auto& n : names)
                if (std::find(j.symbols.begin(), j.symbols.end(), n) != j.symbols.end())
                    return true;
            return false;
        };
        // Starts at next so that files already read stay behind it, and is stable so that both
        // groups keep their manifest order. With A read and B, C, D waiting, asking for D gives A,
        // D, B, C.
        std::stable_partition(jobs.begin() + static_cast<std::ptrdiff_t>(next), jobs.end(), wanted);
    }

    // Decided by what step has stored. A name known only by its class gives false, and a sound has
    // nothing stored, so it counts as read when the whole load is done.
    bool isRead(std::string_view name) const {
        const Symbol* s = find(name);
        if (!s) return false;
        if (s->kind == SymbolKind::Clip || s->kind == SymbolKind::Container)
            return s->root != nullptr;
        if (s->kind == SymbolKind::Picture) return s->svg != nullptr || !s->png.empty();
        return done;
    }

    // Every file is read: each data-symbol must name a display symbol, without cycles.
    void finish() {
        // This has to wait for the end of the queue only for the cycle check; names are known
        // since begin. kindOf also accepts symbols that exist only as a registered class.
        for (auto& [holder, refs] : references) {
            for (auto& r : refs) {
                SymbolKind k = kindOf(r.symbol);
                if (k == SymbolKind::None)
                    throw ArtError(r.where + ": data-symbol '" + r.symbol +
                                   "' names no symbol of the manifest");
                if (k == SymbolKind::Sound)
                    throw ArtError(r.where + ": data-symbol '" + r.symbol + "' is a sound");
            }
        }
        std::map<std::string, int> state;  // 1 on the path, 2 done
        std::vector<std::string> path;
        // Depth-first walk in which path holds the chain of holders from the start to the current
        // symbol. Building a symbol builds the ones it refers to, so a cycle would recurse without
        // end.
        std::function<void(const std::string&)> visit = [&](const std::string& name) {
            state[name] = 1;
            path.push_back(name);
            if (auto it = references.find(name); it != references.end()) {
                for (auto& r : it->second) {
                    // A name not met before is inserted with 0, which means not visited.
                    int st = state[r.symbol];
                    // The target is still on the path, so it contains itself. For a holding b and
                    // b holding a, path is a, b and the message reads "a -> b -> a".
                    if (st == 1) {
                        std::string cycle;
                        auto from = std::find(path.begin(), path.end(), r.symbol);
                        for (auto p = from; p != path.end(); ++p) cycle += *p + " -> ";
                        throw ArtError(r.where + ": data-symbol '" + r.symbol +
                                       "' places a symbol inside itself (" + cycle + r.symbol +
                                       ")");
                    }
                    // A finished symbol is skipped: two holders sharing one symbol is no cycle,
                    // and it need not be walked twice.
                    if (st == 0) visit(r.symbol);
                }
            }
            path.pop_back();
            state[name] = 2;
        };
        for (auto& [name, refs] : references)
            if (state[name] == 0) visit(name);
        done = true;
    }
};

// make_shared is what gives the state the owner that weak_from_this relies on.
Library::Library() : state_(std::make_shared<LibraryState>()) {}
Library::~Library() = default;

// Progress is reported once before the first file, with nothing loaded yet. For an empty manifest
// that is the only report and both numbers are 0, so a callback must not divide by the total
// unchecked.
void Library::load(const std::filesystem::path& artDir, const Progress& progress) {
    beginLoad(artDir);
    if (progress) progress(state_->bytesLoaded, state_->bytesTotal);
    while (!state_->done) {
        state_->step();
        if (progress) progress(state_->bytesLoaded, state_->bytesTotal);
    }
}

void Library::beginLoad(const std::filesystem::path& artDir) {
    state_->begin(artDir);
}
bool Library::loadNext() {
    return state_->step();
}
void Library::readFirst(const std::vector<std::string>& names) {
    state_->readFirst(names);
}
bool Library::isRead(std::string_view name) const {
    return state_->isRead(name);
}
// An unknown name returns false without reading. For a clip or picture one step is enough, as its
// file now heads the queue; a sound counts as read only at the end, so the loop reads all that is
// left.
bool Library::readNow(std::string_view name) {
    if (isRead(name) || !hasSymbol(name)) return isRead(name);
    state_->readFirst({std::string(name)});
    while (!isRead(name) && state_->step()) {
    }
    // Asked again because step returns false after the last file even though it has just read it.
    return isRead(name);
}
bool Library::loaded() const {
    return state_->done;
}
std::uint64_t Library::bytesLoaded() const {
    return state_->bytesLoaded;
}
std::uint64_t Library::totalBytes() const {
    return state_->bytesTotal;
}
std::uint64_t Library::nextReadBytes() const {
    if (state_->done || state_->next >= state_->jobs.size()) return 0;
    const FileJob& job = state_->jobs[state_->next];
    // Zero for a sound because step only opens it.
    return job.kind == SymbolKind::Sound ? 0 : job.size;
}

bool Library::hasSymbol(std::string_view name) const {
    return kindOf(name) != SymbolKind::None;
}
SymbolKind Library::kindOf(std::string_view name) const {
    return state_->kindOf(name);
}

// The set merges names present in both maps and gives them in sorted order.
std::vector<std::string> Library::symbolNames() const {
    std::set<std::string> names;
    for (auto& [n, s] : state_->symbols) names.insert(n);
    for (auto& [n, f] : state_->factories) names.insert(n);
    return {names.begin(), names.end()};
}

// Registering a name again replaces the earlier class.
void Library::registerFactory(std::string className,
                              std::function<std::shared_ptr<Container>()> make, bool clip) {
    state_->factories[std::move(className)] = Factory{std::move(make), clip};
}

std::shared_ptr<DisplayObject> Library::build(std::string_view name) {
    return state_->build(name);
}

std::shared_ptr<DisplayObject> Library::create(std::string_view name) {
    auto o = state_->build(name);
    runFirstFrameScripts(*o);
    return o;
}

std::shared_ptr<const PictureData> Library::createPicture(std::string_view name) {
    return state_->picture(name);
}

// The path comes from the manifest, so it is available as soon as beginLoad returns, before the
// sound's turn in the queue.
std::filesystem::path Library::soundFile(std::string_view name) const {
    const Symbol* s = state_->find(name);
    if (!s || s->kind != SymbolKind::Sound)
        throw ArtError("art library: no sound named '" + std::string(name) + "'");
    return s->path;
}

std::filesystem::path Library::fileOf(std::string_view name) const {
    const Symbol* s = state_->find(name);
    return s ? s->path : std::filesystem::path{};
}

Rect Library::viewBoxOf(std::string_view name) const {
    const Symbol* s = state_->find(name);
    return s && s->svg ? s->svg->viewBox() : Rect{};
}

double Library::displayScale() const {
    return state_->context->hitScale;
}
// Looked at while the manifest is read, so it must be called before beginLoad.
void Library::allowFilesOutsideFolder() {
    state_->filesAnywhere = true;
}
// Zero, negative and NaN scales are ignored and the old one stays.
void Library::setDisplayScale(double scale) {
    if (scale > 0) state_->context->hitScale = scale;
}
std::size_t Library::cacheBudget() const {
    return state_->context->cache.budget();
}
void Library::setCacheBudget(std::size_t bytes) {
    state_->context->cache.setBudget(bytes);
}
std::size_t Library::rastersCached() const {
    return state_->context->cache.inserted();
}
std::size_t Library::cachedBytes() const {
    return state_->context->cache.bytes();
}
bool Library::cacheHasRoomFor(std::size_t bytes) const {
    return state_->context->cache.hasRoomFor(bytes);
}
// Compares with the whole budget, not with what is free: with a budget of 100 and 60 held, 80
// still passes.
bool Library::aheadHasRoomFor(std::size_t bytes) const {
    return bytes <= state_->context->ahead.budget();
}
std::size_t Library::aheadBytes() const {
    return state_->context->ahead.bytes();
}
// Empties both stores, whereas begin empties only the cache.
void Library::clearCache() {
    state_->context->cache.clear();
    state_->context->ahead.clear();
}

// Read each time an object is built, so it has to be set before the build that needs it.
void Library::setRuntime(std::weak_ptr<Runtime> runtime) {
    state_->runtime = std::move(runtime);
}

}  // namespace rt
