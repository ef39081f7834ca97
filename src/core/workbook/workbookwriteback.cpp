/*
 * Writes one record's values into a copy of a source workbook. writeRecordIntoWorkbook reads the
 * workbook to learn which sheet part holds each linked sheet, and groups the new values by part
 * and then by cell. It splices new <c> elements into each affected part's XML text in place and
 * flags the workbook part for full recalculation. It then hands the replaced parts to
 * writeArchive, which rebuilds the archive and copies every other entry's compressed bytes
 * unchanged. cellElement turns each value, a string as the terminal stores it, into a number, a
 * date or time serial, or inline text, according to the link's kind. readWorkbookValues and
 * addKeyValues fill the WorkbookValues map that the writer consumes.
 */
#include "core/workbook/workbookwriteback.h"

#include "core/common/error.h"
#include "core/records/sqlitedatabase.h"
#include "core/workbook/cellref.h"
#include "core/workbook/workbookreader.h"
#include "core/workbook/xlsxarchive.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <zip.h>

#include <map>
#include <memory>

namespace velmora {

namespace {

struct NewValue {
    QString kind;
    QString value;
};

// Escapes the four characters that matter in element text and in double-quoted attributes. "&"
// must be replaced first, or the "&" of the later entities would be escaped again.
QString escaped(QString text)
{
    return text.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"))
        .replace(u'"', QStringLiteral("&quot;"));
}

// A number as the terminal stores it ("1,234.5", ".5", "-.5"), in the workbook's form.
QString numberText(QString value)
{
    // Commas are treated as thousands separators and dropped, and a leading "." or "-." gains a
    // zero: "1,234.5" gives "1234.5" and "-.5" gives "-0.5". Anything that then fails the pattern,
    // such as "1e5x" or an empty string, gives an empty string, and cellElement falls back to
    // inline text.
    static const QRegularExpression number(QStringLiteral("^-?\\d+(\\.\\d+)?([eE][+-]?\\d+)?$"));
    value.remove(u',');
    if (value.startsWith(u'.'))
        value.prepend(u'0');
    value.replace(QStringLiteral("-."), QStringLiteral("-0."));
    return number.match(value).hasMatch() ? value : QString();
}

// Eight digits in yyyyMMdd form become the count of days from 1899-12-30: "19000101" gives 2 and
// "20240101" gives 45292. Other shapes, and impossible dates such as "20230230", give an empty
// string.
QString dateSerial(const QString &value)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{8}$"));
    if (!digits.match(value).hasMatch())
        return QString();
    const QDate date = QDate::fromString(value, QStringLiteral("yyyyMMdd"));
    return date.isValid() ? QString::number(QDate(1899, 12, 30).daysTo(date)) : QString();
}

// Accepts "HHmm" or "HH:mm" (every colon is removed first) and returns the fraction of a day:
// "12:30" gives 750/1440 = 0.520833333333333. Hours above 23 or minutes above 59 give an empty
// string.
QString timeSerial(QString value)
{
    value.remove(u':');
    static const QRegularExpression digits(QStringLiteral("^\\d{4}$"));
    if (!digits.match(value).hasMatch())
        return QString();
    const int hours = value.left(2).toInt();
    const int minutes = value.mid(2).toInt();
    if (hours > 23 || minutes > 59)
        return QString();
    return QString::number((hours * 60 + minutes) / 1440.0, 'g', 15);
}

// The new <c> element: the value as a number where the cell's kind and the value allow it,
// else as an inline text.
QString cellElement(const QString &qualifiedName, const QString &ref, const QString &style,
                    const NewValue &value)
{
    QString open = QStringLiteral("<%1 r=\"%2\"").arg(qualifiedName, ref);
    if (!style.isEmpty())
        open += QStringLiteral(" s=\"%1\"").arg(escaped(style));
    // A prefixed name such as "x:c" gives the prefix "x:". It is reused on the v, is and t
    // children so they stay in the cell's namespace.
    QString prefix;
    if (qualifiedName.contains(u':'))
        prefix = qualifiedName.section(u':', 0, 0) + QStringLiteral(":");
    // An empty value writes an empty cell that keeps its style. Whatever the replaced element
    // held, a formula included, goes with it.
    if (value.value.isEmpty())
        return open + QStringLiteral("/>");
    QString number;
    if (value.kind == u"number" || value.kind == u"list")
        number = numberText(value.value);
    else if (value.kind == u"date")
        number = dateSerial(value.value);
    else if (value.kind == u"time")
        number = timeSerial(value.value);
    // A value whose kind converts but whose conversion fails, such as a non-numeric list value,
    // falls through to inline text, and so does every text value.
    if (!number.isEmpty())
        return QStringLiteral("%1><%2v>%3</%2v></%4>").arg(open, prefix, number, qualifiedName);
    return QStringLiteral(
               "%1 t=\"inlineStr\"><%2is><%2t xml:space=\"preserve\">%3</%2t></%2is></%4>")
        .arg(open, prefix, escaped(value.value), qualifiedName);
}

// Replaces the <c> elements named in `values`, leaving every other character of the part as
// it was. Returns the cells replaced.
int spliceCells(QString &text, const std::map<QString, NewValue> &values, const QString &part)
{
    // Works on character offsets in the same QString, so only the chosen elements change.
    // tokenStart holds the offset where the current token began, which for a matched <c> is the
    // start of its start tag. skipCurrentElement then moves past the matching end tag, which
    // closes the span to replace.
    QXmlStreamReader reader(text);
    struct Splice {
        qint64 start;
        qint64 end;
        QString element;
    };
    QList<Splice> splices;
    qint64 tokenStart = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        // A document type declaration is refused rather than processed.
        if (reader.tokenType() == QXmlStreamReader::DTD)
            throw Error(QStringLiteral("%1: 文書型宣言 (DTD) を含むXMLは読みません").arg(part));
        // Only the local name is compared, so prefixed cells match too. Refs not in `values` are
        // left alone, and a ref that occurs twice in the part is spliced at each occurrence.
        if (reader.isStartElement() && reader.name() == u"c") {
            const QString ref = reader.attributes().value(QStringLiteral("r")).toString();
            const auto found = values.find(ref);
            if (found != values.end()) {
                const QString name = reader.qualifiedName().toString();
                const QString style = reader.attributes().value(QStringLiteral("s")).toString();
                const qint64 start = tokenStart;
                reader.skipCurrentElement();
                splices << Splice{start, reader.characterOffset(),
                                  cellElement(name, ref, style, found->second)};
            }
        }
        tokenStart = reader.characterOffset();
    }
    if (reader.hasError())
        throw Error(QStringLiteral("%1 %2行: %3")
                        .arg(part)
                        .arg(reader.lineNumber())
                        .arg(reader.errorString()));
    // Splices are applied from last to first so that earlier offsets stay valid as lengths change.
    // The returned count is of elements found: a linked cell that has no <c> element in the part
    // is not created and is not counted.
    for (qsizetype i = splices.size() - 1; i >= 0; --i)
        text.replace(splices[i].start, splices[i].end - splices[i].start, splices[i].element);
    return int(splices.size());
}

// The workbook part told to recalculate every formula when it is opened.
QString withFullRecalculation(QString text)
{
    // An existing calcPr keeps its prefix, its other attributes and its self-closing form. Any
    // fullCalcOnLoad already present is removed, so exactly one remains, set to 1.
    static const QRegularExpression calcPr(QStringLiteral("<((?:\\w+:)?)calcPr\\b([^>]*?)(/?)>"));
    const auto match = calcPr.match(text);
    if (match.hasMatch()) {
        QString attributes = match.captured(2);
        attributes.remove(QRegularExpression(QStringLiteral("\\s+fullCalcOnLoad=\"[^\"]*\"")));
        const QString element = QStringLiteral("<%1calcPr%2 fullCalcOnLoad=\"1\"%3>")
                                    .arg(match.captured(1), attributes, match.captured(3));
        return text.replace(match.capturedStart(), match.capturedLength(), element);
    }
    static const QRegularExpression anchor(
        QStringLiteral("</((?:\\w+:)?)(definedNames|externalReferences|functionGroups|sheets)>"));
    // The last of these that the part has: calcPr follows it in the schema's order.
    qsizetype at = -1;
    // Without a calcPr, one is inserted after the last of the matched closing tags, using that
    // tag's prefix. If none of those tags occurs, the text is returned unchanged.
    QString prefix;
    for (auto it = anchor.globalMatch(text); it.hasNext();) {
        const auto found = it.next();
        if (found.capturedEnd() > at) {
            at = found.capturedEnd();
            prefix = found.captured(1);
        }
    }
    if (at >= 0)
        text.insert(at, QStringLiteral("<%1calcPr fullCalcOnLoad=\"1\"/>").arg(prefix));
    return text;
}

// Deleter that closes an archive without writing it, so a copy abandoned by an exception is never
// written out.
struct ZipDiscard {
    void operator()(zip *archive) const { zip_discard(archive); }
};

// Converts libzip's open error code into its message and throws that message with the path.
std::unique_ptr<zip, ZipDiscard> openZip(const QString &path, int flags)
{
    int code = 0;
    zip *archive = zip_open(QFile::encodeName(path).constData(), flags, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString why = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        throw Error(QStringLiteral("%1: %2").arg(path, why));
    }
    return std::unique_ptr<zip, ZipDiscard>(archive);
}

// Rebuilds the copy entry by entry, in the source's order. Parts in `replaced` are added from
// their new bytes and deflated at level 6, and every other part is copied with its stored
// compressed data. Each call to fail throws, and the ZipDiscard deleters then drop both archives
// before anything is written.
void writeArchive(const QString &sourcePath, const QHash<QString, QByteArray> &replaced,
                  const QString &copyPath)
{
    auto source = openZip(sourcePath, ZIP_RDONLY);
    auto copy = openZip(copyPath, ZIP_CREATE | ZIP_TRUNCATE);
    const zip_int64_t count = zip_get_num_entries(source.get(), 0);
    auto fail = [&](const QString &what) {
        throw Error(QStringLiteral("%1: %2 (%3)")
                        .arg(copyPath, what, QString::fromUtf8(zip_strerror(copy.get()))));
    };
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char *name = zip_get_name(source.get(), index, 0);
        const QString part = QString::fromUtf8(name);
        zip_source_t *data = nullptr;
        if (replaced.contains(part)) {
            data = zipSourceOf(copy.get(), replaced[part]);
        } else {
            // The part's compressed bytes, copied as they are.
            data = zip_source_zip(copy.get(), source.get(), index, 0, 0, -1);
        }
        if (!data)
            fail(QStringLiteral("部品 %1 を用意できません").arg(part));
        const zip_int64_t added = zip_file_add(copy.get(), name, data, ZIP_FL_ENC_UTF_8);
        if (added < 0) {
            // A source that zip_file_add did not accept is still owned here and must be freed.
            zip_source_free(data);
            fail(QStringLiteral("部品 %1 を書けません").arg(part));
        }
        if (replaced.contains(part))
            zip_set_file_compression(copy.get(), static_cast<zip_uint64_t>(added), ZIP_CM_DEFLATE,
                                     6);
    }
    if (zip_close(copy.get()) != 0)
        fail(QStringLiteral("書き込めません"));
    // After a successful zip_close the handle is already freed, so release stops the deleter from
    // discarding it a second time.
    copy.release(); // closed: zip_close frees the archive
}

} // namespace

int writeRecordIntoWorkbook(const QString &workbookPath, const QList<WorkbookCellLink> &links,
                            const WorkbookValues &values, const QString &copyPath)
{
    // Refuses a copy path that resolves to the same absolute path as the source.
    if (QFileInfo(copyPath).absoluteFilePath() == QFileInfo(workbookPath).absoluteFilePath())
        throw Error(QStringLiteral("%1: 元のブックには書きません。別のファイル名にしてください")
                        .arg(copyPath));
    XlsxArchive archive(workbookPath);
    // Read with the default limits, only to map sheet names to their parts.
    const Workbook book = readWorkbook(archive);
    std::map<QString, std::map<QString, NewValue>> byPart; // sheet part -> cell -> value
    // A link whose value is not in the record is skipped, and its cell stays as it was. If two
    // sheets share a name, the last one wins. A sheet that is missing, or one without a worksheet
    // part such as a chart sheet, throws. A later link to the same cell replaces the value of an
    // earlier one.
    for (const WorkbookCellLink &link : links) {
        const auto value = values.constFind(recordValueKey(link.screenId, link.address));
        if (value == values.constEnd())
            continue;
        const Sheet *sheet = nullptr;
        for (const Sheet &candidate : book.sheets)
            if (candidate.name == link.sheet)
                sheet = &candidate;
        if (!sheet || sheet->part.isEmpty())
            throw Error(QStringLiteral("%1: シート %2 がありません").arg(workbookPath, link.sheet));
        byPart[sheet->part][link.cell] = NewValue{link.kind, value.value()};
    }
    QHash<QString, QByteArray> replaced;
    int written = 0;
    for (const auto &[part, cells] : byPart) {
        // Parts are read from the source archive that is still open. The text is decoded as UTF-8
        // for the splice and encoded back to UTF-8 afterwards.
        QString text = QString::fromUtf8(archive.read(part));
        written += spliceCells(text, cells, part);
        replaced.insert(part, text.toUtf8());
    }
    // Only the workbook part at this fixed path is flagged for recalculation, and it is flagged
    // even when no cell was written.
    const QString workbookPart = QStringLiteral("xl/workbook.xml");
    if (archive.contains(workbookPart))
        replaced.insert(
            workbookPart,
            withFullRecalculation(QString::fromUtf8(archive.read(workbookPart))).toUtf8());
    writeArchive(workbookPath, replaced, copyPath);
    return written;
}

// Splits the key on ";" and gives each key cell the piece at its keyPart: "P-100;12" gives "P-100"
// to part 0 and "12" to part 1. A keyPart past the end gets nothing. insert overwrites any value
// already read for that cell.
void addKeyValues(const QList<WorkbookCellLink> &links, const QString &key, WorkbookValues &values)
{
    const QStringList parts = key.split(u';');
    for (const WorkbookCellLink &link : links) {
        if (link.keyPart >= 0 && link.keyPart < parts.size())
            values.insert(recordValueKey(link.screenId, link.address), parts[link.keyPart]);
    }
}

WorkbookValues readWorkbookValues(const QString &databasePath, const QString &documentId,
                                  const QString &documentVersion, const QString &key)
{
    // The file's existence is checked first, so a wrong path is reported with this error before
    // the database is opened.
    if (!QFileInfo::exists(databasePath))
        throw Error(QStringLiteral("%1: 記録のデータベースがありません").arg(databasePath));
    SqliteDatabase db(databasePath);
    SqliteStatement select = db.prepare(QStringLiteral(
        "select ScrnID, Address, Dat from vmData where DocID=?1 and DocVer=?2 and KeyDat=?3 "
        "order by Cnt"));
    select.bind(1, documentId);
    select.bind(2, documentVersion);
    select.bind(3, key);
    WorkbookValues values;
    // Rows arrive in Cnt order and insert overwrites, so for each screen and address the last row
    // wins.
    while (select.step())
        values.insert(recordValueKey(select.text(0), select.text(1)), select.text(2));
    return values;
}

} // namespace velmora
