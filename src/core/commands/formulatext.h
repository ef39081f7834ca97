#pragma once

#include "core/model/cellplace.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace velmora {

class CellGrid;
class EntryModel;

// The formula of "calc" with its references filled in. An empty value and "－" read 0, a
// missing "%" name reads 0, and a value never becomes code:
// - inside a quoted literal it is escaped for that literal (its quotes written twice);
// - in code a number stays a number (a signed one in parentheses, so 5-[@B] with -3 reads
//   5-(-3) and never "--"), and any other value becomes a quoted string.
// A bracketed literal ([5]) is the author's own text and stays as written; every other "[" and
// "]" is removed.
QString formulaText(EntryModel &model, const QString &formula);

// A formula cut once into the author's text and the references it reads, each reference with
// the quote it stands in (none in code); filling it in gives what formulaText gives. The cells
// the "@" references read are found once for the definitions of a grid's version.
class FormulaTemplate
{
public:
    explicit FormulaTemplate(const QString &formula);
    QString fill(EntryModel &model) const;

private:
    struct Reference {
        QString textBefore; // the author's text since the previous reference
        QString name;       // "@address" or "%name"
        QChar quote;        // the literal it stands in; null in code
    };
    QString valueOf(EntryModel &model, qsizetype reference) const;

    QList<Reference> m_references;
    QString m_tail;
    // The cells of the "@" references (none for "%" and for an address no cell has), found for
    // one grid at one definition version.
    mutable std::vector<std::optional<CellPlace>> m_cells;
    mutable const CellGrid *m_cellsGrid = nullptr;
    mutable quint64 m_cellsVersion = 0;
};

// The templates of the formulas a screen runs, each cut once: a "docalc" runs the same formulas
// again and again. Emptied before it grows without bound.
class FormulaTemplates
{
public:
    const FormulaTemplate &of(const QString &formula);

    static constexpr qsizetype MaxKept = 4096;

private:
    QHash<QString, FormulaTemplate> m_kept;
};

} // namespace velmora
