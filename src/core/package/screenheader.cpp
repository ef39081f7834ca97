/*
 * Turns header.txt lines into fields that name their file and line when they are read.
 * HeaderFile::read splits each kept line, field and integerField check one column and wrap any
 * failure with the path and line number, lineForScreen picks a screen's line, and
 * ScreenHeader::fromLine converts that line.
 */
#include "core/package/screenheader.h"

#include "core/common/error.h"

namespace velmora {

QString HeaderLine::field(int column) const
{
    // Columns count from 0 in the message: a line of 20 fields asked for column 20 reports column
    // 20 and 20 fields.
    if (column < 0 || column >= fields.size()) {
        throw Error(definitionErrorText(
            path, number,
            QStringLiteral("%1 番目の項目がありません (この行の項目は %2 個です)")
                .arg(column)
                .arg(fields.size())));
    }
    return fields[column];
}

int HeaderLine::integerField(int column, IntegerRange range) const
{
    const QString text = field(column);
    try {
        return definitionInteger(text, range);
    } catch (const Error &e) {
        // The range or number message from definitionInteger is kept and prefixed with the column.
        throw Error(definitionErrorText(
            path, number, QStringLiteral("%1 番目の項目 %2").arg(column).arg(e.message())));
    }
}

HeaderFile HeaderFile::read(const QString &path)
{
    const DefinitionFile file = DefinitionFile::read(path);
    HeaderFile result;
    result.path = path;
    result.lines.reserve(file.lines.size());
    for (const DefinitionLine &line : file.lines)
        result.lines.push_back({path, line.number, splitHeaderLine(line.text)});
    return result;
}

const HeaderLine *HeaderFile::lineForScreen(const QString &screenId) const
{
    if (lines.empty())
        return nullptr;
    // An empty identifier takes the first line without looking at its ScreenID.
    if (screenId.isEmpty())
        return &lines.front();
    for (const HeaderLine &line : lines) {
        // A line shorter than 10 fields throws here, even when a later line would match.
        if (line.field(HeaderColumn::ScreenID) == screenId)
            return &line;
    }
    return nullptr;
}

ScreenHeader ScreenHeader::fromLine(const HeaderLine &line)
{
    // The value is unused; reading the last column makes a line of fewer than 21 fields throw
    // before any other field is converted.
    line.field(HeaderColumn::Count - 1); // a screen's header line needs every column
    ScreenHeader h;
    h.DocVer = line.field(HeaderColumn::DocVer);
    h.formLong = line.integerField(HeaderColumn::FormLong, PIXEL_SIZE);
    h.formShort = line.integerField(HeaderColumn::FormShort, PIXEL_SIZE);
    h.ScreenID = line.field(HeaderColumn::ScreenID);
    h.ScreenName = line.field(HeaderColumn::ScreenName);
    h.StartAddress = line.field(HeaderColumn::StartAddress);
    h.keyPadAtStart = keyPadShownOf(line.field(HeaderColumn::KeyBoardShow));
    h.docOrt = screenOrientationOf(line.field(HeaderColumn::DocOrt));
    h.headerBorderColor = line.field(HeaderColumn::HeaderBorderColor);
    h.borderColor = line.field(HeaderColumn::BorderColor);
    h.inpPos = keyTargetOf(line.field(HeaderColumn::InpPos));
    return h;
}

} // namespace velmora
