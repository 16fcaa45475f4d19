#pragma once

namespace forms {

// The values of the properties that several kinds share in their own rows.

// Text alignment of labels and text boxes.
enum class Alignment { Left = 0, Right = 1, Center = 2 };

// Border of labels, text boxes and picture boxes.
enum class BorderStyle { None = 0, FixedSingle = 1 };

} // namespace forms
