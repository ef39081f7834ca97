/*
 * Looks up an entry screen's cells through the grid's address and tag index, reads their values
 * the way calculation sees them, and builds the record key from addresses kept in the shared
 * Session. The lookup helpers expect each index list in scan order, row by row. GetDataByAddress
 * and calculationValueAt also copy the read cell's Desc into the form state, so the last read
 * decides MESSAGE_CONDITION_DESC. setKey must run before askKeyValue, which reads each key address
 * through GetDataByAddress.
 */
#include "core/model/entrymodel.h"

#include <optional>

namespace velmora {

namespace {

// The first of `places` (in scan order) that lies in the last row any of them lies in.
std::optional<CellPlace> firstInLastRow(const std::vector<CellPlace> &places)
{
    if (places.empty())
        return std::nullopt;
    // Walks back from the last place while the one before it shares its row. For rows 2, 5, 5, 5
    // it stops at the first 5.
    auto first = places.end() - 1;
    while (first != places.begin() && (first - 1)->row == first->row)
        --first;
    return *first;
}

// The later of two places in scan order by row; in the same row the one further left.
std::optional<CellPlace> laterRowFirst(std::optional<CellPlace> a, std::optional<CellPlace> b)
{
    // When only one side is found, that side is the result; when neither is, the result is
    // nullopt.
    if (!a || !b)
        return a ? a : b;
    if (a->row != b->row)
        return a->row > b->row ? a : b;
    return a->column < b->column ? a : b;
}

} // namespace

bool EntryModel::findCellInto(TCellInfo &target, const QString &adrs, int tagId) const
{
    // Runs before the search, so a failed lookup leaves the target as resetKeepingCurrRow left it,
    // not holding an earlier cell.
    target.resetKeepingCurrRow();
    const QString search = adrs.isEmpty() ? QStringLiteral(" ") : adrs;
    // The first match of a row counts; a later row's match overwrites it.
    const CellIndex &index = m_grid.index();
    const auto found =
        laterRowFirst(firstInLastRow(index.byAddress(search)), firstInLastRow(index.byTag(tagId)));
    if (found)
        target.copyFrom(m_grid.at(found->row, found->column));
    return found.has_value();
}

bool EntryModel::GetCellInfo(const QString &adrs, int tagId)
{
    return findCellInto(m_session.CellInfo, adrs, tagId);
}

bool EntryModel::GetCellInfoTemp(const QString &adrs, int tagId)
{
    return findCellInto(m_session.CellInfoTemp, adrs, tagId);
}

QString calculationValue(const TCellAttr &cell)
{
    QString value = cell.Data;
    // A check box or toggle holding "0" reads empty; any other text passes through unchanged.
    if ((cell.Kind == CellKind::CheckBox || cell.Kind == CellKind::Toggle) && value == u"0")
        return QString();
    if (cell.Kind == CellKind::Number && !value.isEmpty()) {
        // Copied only when something changes: every "@" reference of a formula comes here.
        if (value.startsWith(u'.'))
            value.prepend(u'0');
        if (value.contains(QStringLiteral("-.")))
            value.replace(QStringLiteral("-."), QStringLiteral("-0."));
        if (value.contains(u','))
            value.remove(u',');
    }
    return value;
}

QString EntryModel::GetDataByAddress(int rowPos, const QString &address)
{
    const int firstRow = rowPos == -1 ? 0 : rowPos;
    // rowPos 3 searches rows 3 and 4, both included; -1 searches 0 to MAX_ROW.
    const int lastRow = rowPos == -1 ? MAX_ROW : rowPos + 1;
    // The last cell of that address within the rows counts.
    const std::vector<CellPlace> &places = m_grid.index().byAddress(address);
    for (auto it = places.rbegin(); it != places.rend(); ++it) {
        if (it->row >= firstRow && it->row <= lastRow)
            return calculationValueAt(*it);
    }
    // No cell of that address in the rows reads the same as an empty value.
    return QString();
}

std::optional<CellPlace> EntryModel::lastCellOf(const QString &address) const
{
    const std::vector<CellPlace> &places = m_grid.index().byAddress(address);
    if (places.empty())
        return std::nullopt;
    return places.back();
}

QString EntryModel::calculationValueAt(CellPlace place)
{
    const TCellAttr &cell = m_grid.at(place.row, place.column);
    m_state.MESSAGE_CONDITION_DESC = cell.Desc;
    return calculationValue(cell);
}

const TCellAttr *EntryModel::startCell() const
{
    const QString &start = m_state.StartAddress;
    if (start.isEmpty())
        return nullptr;
    const std::vector<CellPlace> &places = m_grid.index().byAddress(start);
    return places.empty() ? nullptr : &m_grid.at(places.front().row, places.front().column);
}

void EntryModel::InitKey()
{
    m_session.Key.fill(QString());
}

void EntryModel::setKey(const QString &addrs)
{
    InitKey();
    const QStringList pieces = addrs.split(u',', Qt::KeepEmptyParts);
    // Pieces beyond the Key array's COUNT_OF_KEY + 1 slots are dropped. "a,,b" fills Key[0] with
    // "a", Key[1] with "" and Key[2] with "b", and askKeyValue then stops at the empty slot.
    const auto count = std::min<qsizetype>(pieces.size(), COUNT_OF_KEY + 1);
    for (qsizetype j = 0; j < count; ++j)
        m_session.Key[static_cast<size_t>(j)] = pieces[j];
}

QString EntryModel::askKeyValue()
{
    QStringList values;
    for (const QString &address : m_session.Key) {
        // The first empty address ends the key. When Key[0] is empty the result is an empty text.
        if (address.isEmpty())
            break;
        const QString value = GetDataByAddress(-1, address);
        // One empty key value makes the whole key empty, never a partial key.
        if (value.isEmpty())
            return QString();
        values << value;
    }
    // Values "12" and "7" join to "12;7".
    return values.join(u';');
}

} // namespace velmora
