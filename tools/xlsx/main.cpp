// velmora-xlsx OUTPUT.xlsx: writes a workbook of one sheet from JSON lines on standard input.
//
// The first line is {"sheet": NAME, "columns": [TITLE, ...]}; every further line is one row, an
// array whose strings become text cells and whose numbers become number cells. A text is always
// written as a text cell, so a value starting with "=" or "@" never becomes a formula. Rows are
// written as they come (the workbook is built in constant memory), so an export of any size
// needs no more memory than one row. Exit status 0 done, 1 failed (the reason on standard
// error, naming the line), 2 wrong arguments.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <xlsxwriter.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

struct WorkbookCloser {
    void operator()(lxw_workbook *workbook) const { workbook_close(workbook); }
};
using Workbook = std::unique_ptr<lxw_workbook, WorkbookCloser>;

bool readLine(QByteArray *line)
{
    line->clear();
    char buffer[65536];
    while (std::fgets(buffer, sizeof buffer, stdin)) {
        line->append(buffer);
        if (line->endsWith('\n'))
            return true;
    }
    return !line->isEmpty();
}

int fail(long lineNumber, const char *what)
{
    std::fprintf(stderr, "velmora-xlsx: line %ld: %s\n", lineNumber, what);
    return 1;
}

// A sheet name may not hold []:*?/\ and has at most 31 characters.
std::string sheetName(const QString &name)
{
    QString clean;
    for (const QChar c : name)
        clean += QStringLiteral("[]:*?/\\").contains(c) ? QChar(u'_') : c;
    clean = clean.left(31);
    return (clean.isEmpty() ? QStringLiteral("Sheet1") : clean).toStdString();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora-xlsx OUTPUT.xlsx < JSON-LINES\n");
        return 2;
    }
    QByteArray line;
    if (!readLine(&line))
        return fail(1, "no header line");
    const QJsonObject header = QJsonDocument::fromJson(line).object();
    const QJsonArray columns = header.value(QStringLiteral("columns")).toArray();
    if (columns.isEmpty())
        return fail(1, "the header names no columns");

    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    Workbook workbook(workbook_new_opt(argv[1], &options));
    if (!workbook)
        return fail(0, "cannot create the workbook");
    lxw_worksheet *sheet = workbook_add_worksheet(
        workbook.get(), sheetName(header.value(QStringLiteral("sheet")).toString()).c_str());
    lxw_format *bold = workbook_add_format(workbook.get());
    format_set_bold(bold);
    for (qsizetype c = 0; c < columns.size(); ++c) {
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c),
                               columns[c].toString().toStdString().c_str(), bold);
    }
    long lineNumber = 1;
    lxw_row_t row = 0;
    while (readLine(&line)) {
        ++lineNumber;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        if (error.error != QJsonParseError::NoError || !document.isArray())
            return fail(lineNumber, "not a JSON array");
        if (++row >= LXW_ROW_MAX)
            return fail(lineNumber, "more rows than a sheet holds");
        const QJsonArray cells = document.array();
        for (qsizetype c = 0; c < cells.size() && c < LXW_COL_MAX; ++c) {
            const auto column = static_cast<lxw_col_t>(c);
            const lxw_error result =
                cells[c].isDouble()
                    ? worksheet_write_number(sheet, row, column, cells[c].toDouble(), nullptr)
                    : worksheet_write_string(sheet, row, column,
                                             cells[c].toString().toStdString().c_str(), nullptr);
            if (result != LXW_NO_ERROR)
                return fail(lineNumber, lxw_strerror(result));
        }
    }
    const lxw_error closed = workbook_close(workbook.release());
    if (closed != LXW_NO_ERROR)
        return fail(lineNumber, lxw_strerror(closed));
    return 0;
}
