#pragma once

#include <pugixml.hpp>

namespace rt {

// Resolves the document's <style> sheets against the document as written: the declarations
// each element matches are written into its style attribute, in cascade order, and the rules
// so resolved leave the sheet (a sheet left empty goes). The library then wraps and draws
// parts of the document on their own, where selectors of structure (`svg > rect`,
// `:first-child`, `g + g`) would no longer match what they match in the file. Rules it cannot
// read (at-rules, pseudo-elements, dynamic pseudo-classes, namespaces) stay in the sheet.
void inlineStyleSheets(pugi::xml_node root);

}  // namespace rt
