#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "art/RasterCache.h"
#include "art/SvgFile.h"
#include "art/Template.h"

namespace rt {

// A symbol file read for the library: the document for librsvg and, unless only its picture
// is wanted, the template of its display tree.
struct ParsedSvg {
    struct Reference {
        std::string symbol;  // the data-symbol
        std::string where;   // "file: element" for messages
    };
    std::shared_ptr<SvgFile> file;
    std::shared_ptr<const NodeTemplate> root;
    std::vector<Reference> references;
};

using TimelineMaker = std::function<std::shared_ptr<const Timeline>(const NodeTemplate&)>;

// Reads the structure of an SVG file (no drawing). Unnamed runs get ids (and wrapper groups)
// in the document text handed to librsvg. Throws ArtError naming the file and the element.
ParsedSvg parseSvg(const std::filesystem::path& path, const std::string& label,
                   const std::string& bytes, bool structure,
                   const std::shared_ptr<ArtContext>& context, const TimelineMaker& makeTimeline);

}  // namespace rt
