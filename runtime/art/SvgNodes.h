#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <string>
#include <string_view>

#include "art/SvgArt.h"

// Questions asked of one element of a symbol file, answered from the element (and its
// ancestors) alone.
namespace rt::svg {

// libxml2, which librsvg reads with, takes 257 levels; a run's wrapper group may add one.
constexpr int kMaxDepth = 256;

// The element's name without an "svg:" prefix.
std::string_view localName(const char* name);
// Whether the element is drawn (or holds what is drawn).
bool isGraphic(std::string_view n);
bool isGroup(std::string_view n);

// The first element nested deeper than kMaxDepth levels (the root is level 1), or null.
// Walked without recursion: the file may nest far deeper than the stack allows.
pugi::xml_node tooDeep(pugi::xml_node root);

// The href (or xlink:href) of a <use>, or none.
pugi::xml_attribute linkOf(pugi::xml_node use);

// librsvg draws nothing of an element whose ancestor has a mask when it is drawn on its
// own, so a masked group is drawn whole, as one piece of art.
bool masked(pugi::xml_node n);

// A property as the element itself sets it: its style before its attribute.
std::string own(pugi::xml_node n, const char* name);

// Whether librsvg draws the element on a layer of its own, composed when it is done.
bool isolates(pugi::xml_node n);
// Whether the element sets a mix-blend-mode other than normal.
bool mixes(pugi::xml_node n);

// How far librsvg's ink rectangle of the element (and what is inside it) is its drawn extent.
// Ancestors count too: their transforms, clips and filters apply to the element.
SvgArt::Ink inkOfElement(pugi::xml_node n);

// A piece of many elements is measured by drawing it over the document, and the drawing
// kept: librsvg measuring it first walks it much as drawing does. A few elements measure
// faster than a document's pixels are scanned; an image or a text, which librsvg decodes
// or lays out to measure it as to draw it, weighs as much as many.
constexpr int kMeasuredByDrawing = 256;
// The elements in the element's subtree, counted up to `upTo`.
int elementsIn(pugi::xml_node n, int upTo);
// Roughly how much drawing the element's subtree asks of librsvg: the bytes of its attribute
// values and text, and a few for each element.
std::size_t weightOf(pugi::xml_node n);
// The ink a piece of `elements` elements is taken to have: unknown for a large one.
SvgArt::Ink inkOfPiece(SvgArt::Ink ink, int elements);

// Whether strips of the element draw exactly what it draws whole. cairo pins a paint
// server's pattern (a gradient, a pattern, an image) to the middle of the area each drawing
// covers and rounds its matrix, so in strips the rings and texels move; and librsvg lays out
// all of a piece's text again for every strip. A fill or stroke is inherited: ancestors
// count.
bool drawsInStrips(pugi::xml_node n);

}  // namespace rt::svg
