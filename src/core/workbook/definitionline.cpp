/*
 * Formats cell definition lines and screen header lines as tab-separated quoted text.
 * definitionLineOf lays out a TCellAttr's fields in a fixed order and headerLineOf takes the
 * caller's fields. Both pass every field through definitionField, and headerLineOf also doubles
 * quotes inside a field.
 */
#include "core/workbook/definitionline.h"

namespace velmora {

QString definitionField(QString text)
{
    // CRLF is replaced first so that it becomes one backslash-n pair rather than two. A lone CR or
    // LF then becomes a pair as well, so "a", CR, LF, "b", CR, "c" turns into a\nb\nc with literal
    // backslash-n.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    text.replace(u'\n', QStringLiteral("\\n"));
    text.replace(u'\r', QStringLiteral("\\n"));
    // A TAB would split the field, since TAB separates the fields of a line.
    text.replace(u'\t', u' ');
    text.replace(u'~', QChar(0xFF5E));
    return text;
}

QString definitionLineOf(const TCellAttr &c)
{
    // Each position is a column of the line, so the order must not change. Numbers are written as
    // plain decimal text, and the four fields after Height are always empty.
    const QStringList fields = {c.DocID,
                                c.DocVer,
                                c.ScreenID,
                                c.RowType,
                                QString::number(c.Row),
                                QString::number(c.Column),
                                c.PrtType,
                                c.CellType,
                                c.Desc,
                                c.Address,
                                c.AddressNextPos,
                                QString::number(c.TagID),
                                QString::number(c.TagIDNextPos),
                                QString::number(c.X),
                                QString::number(c.Y),
                                QString::number(c.Width),
                                QString::number(c.Height),
                                QString(),
                                QString(),
                                QString(),
                                QString(),
                                c.TextArrangeHorizontal,
                                c.TextArrangeVertical,
                                c.TextAngle,
                                c.RulerType,
                                QString::number(c.FontSize),
                                c.Color,
                                c.FontColor,
                                c.KbdShowFocused,
                                c.ColorFocused,
                                c.FontColorFocused,
                                c.ColorEntered,
                                c.FontColorEntered,
                                c.ColorOutRange1,
                                c.FontColorOutRange1,
                                c.ColorOutRange2,
                                c.FontColorOutRange2,
                                QString::number(c.Margins),
                                QString::number(c.InputMaxLength),
                                c.Format,
                                c.DataDefault,
                                c.Data1Lower,
                                c.Data1LowerCheck,
                                c.Data1Upper,
                                c.Data1UpperCheck,
                                c.Data2Lower,
                                c.Data2LowerCheck,
                                c.Data2Upper,
                                c.Data2UpperCheck,
                                c.DaFieldName,
                                c.DaFieldType,
                                c.DaGroupID,
                                c.onClick,
                                c.onLoad,
                                c.onClose,
                                c.CheckBoxGroupID,
                                c.CndInp,
                                c.CndCan,
                                c.Params,
                                c.AutoScroll};
    QStringList safe;
    for (const QString &field : fields)
        safe << definitionField(field);
    // Fields a and b give "a", TAB, "b", each in quotes. The outer quotes are added here and the
    // inner ones come from the separator.
    return u'"' + safe.join(QStringLiteral("\"\t\"")) + u'"';
}

QString headerLineOf(const QStringList &fields)
{
    QStringList quoted;
    for (const QString &field : fields)
        quoted << u'"' +
                      definitionField(field).replace(QStringLiteral("\""), QStringLiteral("\"\"")) +
                      u'"';
    return quoted.join(u'\t');
}

} // namespace velmora
