#pragma once

#include "display/Geometry.h"
#include "display/Stage.h"

typedef struct _cairo cairo_t;

namespace rt {

class TextField;

// Lays out a text field with pango and draws it inside its box, with the object-to-device
// matrix `m`. The box has a two-unit gutter; text beyond the box is clipped.
void paintText(cairo_t* cr, const TextField& field, const Matrix& m, double alpha, Quality quality);

}  // namespace rt
