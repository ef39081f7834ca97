#pragma once

#include "core/model/cellattr.h"
#include "core/package/definitionfile.h"

namespace velmora {

class CellGrid;

// Fields a cell definition line needs (columns 0..59); later fields are ignored.
inline constexpr int DEFINITION_FIELD_COUNT = 60;
inline constexpr int DEFINITION_SCREEN_COLUMN = 2;

// Fills a cell from a split definition line. Throws velmora::Error naming file, line, column and
// field for a line with too few fields, a text in an integer column, or a place outside the grid.
TCellAttr cellFromDefinition(const QStringList &fields, const QString &path, int line);
// The same from views into the line: only the text fields are copied.
TCellAttr cellFromDefinition(const std::vector<QStringView> &fields, const QString &path, int line);

// A field of a definition line that cannot be read.
struct FieldFault {
    int column;
    QString field;   // the cell field the column fills
    QString message; // what is wrong with the value
};

// Every integer field of a line of 60 or more fields that cannot be read, in column order; a
// reader that stops at the first fault names only that one, an author wants them all.
std::vector<FieldFault> integerFieldFaults(const QStringList &fields);

// Loads every definition line of one screen into the grid, in file order, so a later line for
// the same place overwrites the earlier one. Lines of other screens are skipped. Returns the
// number of lines loaded.
int loadScreenCells(const DefinitionFile &data, const QString &screenId, CellGrid &grid);

} // namespace velmora
