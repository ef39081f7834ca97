#pragma once

#include "core/model/cellattr.h"

#include <QString>
#include <QStringList>

namespace velmora {

// A cell definition line of 60 fields for a cell: quote, fields joined by quote-TAB-quote,
// quote. A field cannot hold a line break, "~" or a TAB: line breaks become the two characters
// backslash and n that panels draw as a break, "~" the full-width "～", TABs a blank.
QString definitionLineOf(const TCellAttr &cell);

// A screen header line of 21 quoted fields joined by TAB.
QString headerLineOf(const QStringList &fields);

// A text made safe for one field of a definition or header line.
QString definitionField(QString text);

} // namespace velmora
