#include "core/model/entrymodel.h"

namespace velmora {

bool EntryModel::findCellInto(TCellInfo &target, const QString &adrs, int tagId) const
{
    target.resetKeepingCurrRow();
    const QString search = adrs.isEmpty() ? QStringLiteral(" ") : adrs;
    bool found = false;
    const int rows = m_grid.scanRowCount();
    for (int r = 0; r < rows; ++r) {
        const int columns = m_grid.scanColumnCount(r);
        for (int c = 0; c < columns; ++c) {
            const TCellAttr &cell = m_grid.at(r, c);
            if (cell.TagID == tagId || cell.Address == search) {
                target.copyFrom(cell);
                found = true;
                break; // the first match of a row; a later row may overwrite it
            }
        }
    }
    return found;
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
    if ((cell.CellType == u"X" || cell.CellType == u"G") && value == u"0")
        return QString();
    if (cell.CellType == u"N" && !value.isEmpty()) {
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
    const int scanRows = m_grid.scanRowCount();
    QString result;
    for (int r = std::max(firstRow, 0); r <= lastRow && r < scanRows; ++r) {
        const int columns = m_grid.scanColumnCount(r);
        for (int c = 0; c < columns; ++c) {
            const TCellAttr &cell = m_grid.at(r, c);
            if (cell.Address != address)
                continue;
            result = calculationValue(cell);
            m_state.MESSAGE_CONDITION_DESC = cell.Desc;
        }
    }
    return result;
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
