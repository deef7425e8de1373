#pragma once

#include <QString>

// Fixed number layouts the server expects in query and request texts. They never depend on the
// device's locale: "." separates decimals and "," groups thousands.
namespace numberformat {

// Right-aligned in `width` characters with `decimals` decimals and "," between thousands
// (the "%10.6n" style of the query boxes). A longer text is not cut.
QString FormatNumberN(double value, int width, int decimals);

// Right-aligned in `width` characters with `decimals` decimals, no grouping ("%10.6f" style).
QString FormatFixed(double value, int width, int decimals);

// A double as a JSON number: the shortest text that reads back to the same value.
QString JsonNumberText(double value);

} // namespace numberformat
