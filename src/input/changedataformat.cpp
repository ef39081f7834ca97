#include "input/changedataformat.h"

namespace velmora
{

QString ChangeDataFormat(const QString &CellType, const QString &data, const QString &cmds)
{
    return ChangeDataFormat(CellType, data, cmds, QDateTime::currentDateTime());
}

QString ChangeDataFormat(const QString &CellType, const QString &data, const QString &cmds,
                         const QDateTime &now)
{
    // Filled in by the formatter; until then the entered text is shown as typed.
    Q_UNUSED(CellType);
    Q_UNUSED(cmds);
    Q_UNUSED(now);
    return data;
}

} // namespace velmora
