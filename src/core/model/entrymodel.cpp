#include "core/model/entrymodel.h"

namespace velmora {

bool EntryModel::findCellInto(TCellInfo &target, const QString &adrs, int tagId) const
{
    target.resetKeepingCurrRow();
    const QString search = adrs.isEmpty() ? QStringLiteral(" ") : adrs;
    // The first match of a row counts; a later row's match overwrites it.
    int matchedRow = -1;
    m_grid.forEachCell([&](const TCellAttr &cell) {
        if (cell.Row != matchedRow && (cell.TagID == tagId || cell.Address == search)) {
            target.copyFrom(cell);
            matchedRow = cell.Row;
        }
    });
    return matchedRow >= 0;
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
    if ((cell.Kind == CellKind::CheckBox || cell.Kind == CellKind::Toggle) && value == u"0")
        return QString();
    if (cell.Kind == CellKind::Number && !value.isEmpty()) {
        if (value.startsWith(u'.'))
            value.prepend(u'0');
        value.replace(QStringLiteral("-."), QStringLiteral("-0."));
        value.remove(u',');
    }
    return value;
}

QString EntryModel::GetDataByAddress(int rowPos, const QString &address)
{
    const int firstRow = rowPos == -1 ? 0 : rowPos;
    const int lastRow = rowPos == -1 ? MAX_ROW : rowPos + 1;
    QString result;
    m_grid.forEachCellInRows(firstRow, lastRow, [&](const TCellAttr &cell) {
        if (cell.Address != address)
            return;
        result = calculationValue(cell);
        m_state.MESSAGE_CONDITION_DESC = cell.Desc;
    });
    return result;
}

const TCellAttr *EntryModel::startCell() const
{
    const QString &start = m_state.StartAddress;
    if (start.isEmpty())
        return nullptr;
    return m_grid.findCell([&](const TCellAttr &cell) { return cell.Address == start; });
}

void EntryModel::InitKey()
{
    m_session.Key.fill(QString());
}

void EntryModel::setKey(const QString &addrs)
{
    InitKey();
    const QStringList pieces = addrs.split(u',', Qt::KeepEmptyParts);
    const auto count = std::min<qsizetype>(pieces.size(), COUNT_OF_KEY + 1);
    for (qsizetype j = 0; j < count; ++j)
        m_session.Key[static_cast<size_t>(j)] = pieces[j];
}

QString EntryModel::askKeyValue()
{
    QStringList values;
    for (const QString &address : m_session.Key) {
        if (address.isEmpty())
            break;
        const QString value = GetDataByAddress(-1, address);
        if (value.isEmpty())
            return QString();
        values << value;
    }
    return values.join(u';');
}

} // namespace velmora
