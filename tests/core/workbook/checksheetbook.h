/*
 * Builds, with libxlsxwriter, the inspection workbook that the import tests read, then imports it
 * into a package. makeInspectionBook writes the picture file first, because the sheet embeds it by
 * path, then lays out a protected landscape sheet and a portrait second sheet. Formats marked
 * unlocked become the input cells, data validations set each input's kind and bounds, and defined
 * names supply the key cells and the document id and name. importInspectionBook runs the reader
 * and importer on that file and writes the package, together with the workbook's bytes, into the
 * G900 folder under the given folder.
 */
#pragma once

// Workbooks for the import tests, made with libxlsxwriter as an author's Excel would save them:
// an inspection sheet with labels, merged title, input cells of every validation kind,
// formulas inside and outside the supported set, defined names and a second sheet.

#include "core/workbook/workbookimport.h"
#include "core/workbook/workbookreader.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <xlsxwriter.h>

#include <gtest/gtest.h>

namespace velmora::test {

// Column widths (characters) and the pixels the workbook's application draws for them.
inline constexpr double kInspectionColumns[] = {12, 16, 16, 10, 14};
// Rounds characters × 7 to the nearest pixel, then adds 5: 12 characters gives int(84.5) + 5 = 89,
// and the five widths above give 89, 117, 117, 75 and 103 pixels, which the placement test sums
// into column edges.
inline int columnPixelsOf(double characters)
{
    return int(characters * 7 + 0.5) + 5;
}

// A PNG of one pixel, placed on the sheet as a part drawing.
inline QByteArray onePixelPng()
{
    // These bytes are written beside the workbook, embedded in the sheet, and later compared byte
    // for byte with the copy the importer puts in the package.
    return QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAj"
        "CB0C8AAAAASUVORK5CYII=");
}

// Sheet "検査記録" (landscape, protected, a picture at D5) and sheet "測定" (portrait).
inline void makeInspectionBook(const QString &path)
{
    // The picture is named after the workbook path plus .png, so each workbook made here has its
    // own picture file.
    const QString picture = path + QStringLiteral(".png");
    QFile png(picture);
    ASSERT_TRUE(png.open(QIODevice::WriteOnly));
    png.write(onePixelPng());
    png.close();
    lxw_workbook *book = workbook_new(path.toUtf8().constData());
    lxw_worksheet *sheet = workbook_add_worksheet(book, "検査記録");
    lxw_worksheet *second = workbook_add_worksheet(book, "測定");
    worksheet_set_landscape(sheet);
    // With no password and default options, protection is what gives the locked flag its meaning:
    // formats marked unlocked below make input cells, and the others make labels.
    worksheet_protect(sheet, nullptr, nullptr);
    for (int c = 0; c < 5; ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), kInspectionColumns[c], nullptr);
    // Row 1 is 30 points high; the placement test expects it as 40 pixels, against 20 for every
    // other row.
    worksheet_set_row(sheet, 0, 30, nullptr);

    lxw_format *title = workbook_add_format(book);
    format_set_bold(title);
    format_set_font_size(title, 16);
    format_set_font_color(title, 0xFFFFFF);
    format_set_bg_color(title, 0x1F4E78);
    format_set_align(title, LXW_ALIGN_CENTER);
    format_set_align(title, LXW_ALIGN_VERTICAL_CENTER);
    format_set_border(title, LXW_BORDER_THIN);
    lxw_format *label = workbook_add_format(book);
    format_set_border(label, LXW_BORDER_THIN);
    format_set_bg_color(label, 0xDDEBF7);
    lxw_format *input = workbook_add_format(book);
    format_set_unlocked(input);
    format_set_border(input, LXW_BORDER_THIN);
    // Measurement cells carry only a bottom border, which the import test expects as ruler type 8,
    // and two decimals, which it expects as "0.00" with 2 places.
    lxw_format *number = workbook_add_format(book);
    format_set_unlocked(number);
    format_set_num_format(number, "0.00");
    format_set_bottom(number, LXW_BORDER_THIN);
    lxw_format *date = workbook_add_format(book);
    format_set_unlocked(date);
    format_set_num_format(date, "yyyy/mm/dd");
    lxw_format *time = workbook_add_format(book);
    format_set_unlocked(time);
    format_set_num_format(time, "h:mm");
    // Formula results stay locked and show three decimals, which becomes the "0.000" format with 3
    // places on B7.
    lxw_format *result = workbook_add_format(book);
    format_set_num_format(result, "0.000");
    format_set_align(result, LXW_ALIGN_RIGHT);

    worksheet_merge_range(sheet, 0, 0, 0, 4, "外観・寸法検査記録", title);
    // Indexed by zero-based row; entry 0 is never read because the loop starts at row 1, so the
    // labels fill A2 to A14.
    const char *labels[] = {nullptr, "品番", "検査日", "寸法1",      "寸法2", "寸法3", "平均",
                            "合計",  "範囲", "判定",   "判定(選択)", "備考",  "参照",  "他シート"};
    for (int row = 1; row < 14; ++row)
        worksheet_write_string(sheet, lxw_row_t(row), 0, labels[row], label);
    worksheet_write_string(sheet, 1, 2, "ロット", label);
    worksheet_write_string(sheet, 2, 2, "時刻", label);

    worksheet_write_blank(sheet, 1, 1, input); // B2: text, no validation (key)
    worksheet_write_blank(sheet, 1, 3, input); // D2: whole 1..9999 (key)
    worksheet_write_blank(sheet, 2, 1, date);  // B3: date
    worksheet_write_blank(sheet, 2, 3, time);  // D3: time
    for (lxw_row_t row = 3; row <= 5; ++row)
        worksheet_write_blank(sheet, row, 1, number); // B4:B6 measurements
    worksheet_write_blank(sheet, 10, 1, input);       // B11: list
    worksheet_write_blank(sheet, 11, 1, input);       // B12: text length

    lxw_data_validation whole = {};
    whole.validate = LXW_VALIDATION_TYPE_INTEGER;
    whole.criteria = LXW_VALIDATION_CRITERIA_BETWEEN;
    whole.minimum_number = 1;
    whole.maximum_number = 9999;
    worksheet_data_validation_cell(sheet, 1, 3, &whole);
    lxw_data_validation dateRule = {};
    dateRule.validate = LXW_VALIDATION_TYPE_DATE;
    dateRule.criteria = LXW_VALIDATION_CRITERIA_BETWEEN;
    // The lxw_datetime fields are year, month, day, hour, minute and second; these bounds are
    // imported as 20200101 and 20301231.
    dateRule.minimum_datetime = {2020, 1, 1, 0, 0, 0};
    dateRule.maximum_datetime = {2030, 12, 31, 0, 0, 0};
    worksheet_data_validation_cell(sheet, 2, 1, &dateRule);
    lxw_data_validation timeRule = {};
    timeRule.validate = LXW_VALIDATION_TYPE_TIME;
    timeRule.criteria = LXW_VALIDATION_CRITERIA_BETWEEN;
    // Only the time part is set; the import expects 6:00 and 22:00 as 600 and 2200.
    timeRule.minimum_datetime = {0, 0, 0, 6, 0, 0};
    timeRule.maximum_datetime = {0, 0, 0, 22, 0, 0};
    worksheet_data_validation_cell(sheet, 2, 3, &timeRule);
    lxw_data_validation dimension = {};
    dimension.validate = LXW_VALIDATION_TYPE_DECIMAL;
    dimension.criteria = LXW_VALIDATION_CRITERIA_BETWEEN;
    dimension.minimum_number = 24.95;
    dimension.maximum_number = 25.05;
    dimension.error_message = const_cast<char *>("規格 25.00±0.05 を外れています");
    // Rows 3 to 4 cover B4:B5 only; B6 gets the lower-bound-only rule below, so the import test
    // sees two different bound sets on the same number format.
    worksheet_data_validation_range(sheet, 3, 1, 4, 1, &dimension);
    lxw_data_validation positive = {};
    positive.validate = LXW_VALIDATION_TYPE_DECIMAL;
    positive.criteria = LXW_VALIDATION_CRITERIA_GREATER_THAN_OR_EQUAL_TO;
    positive.value_number = 0;
    worksheet_data_validation_cell(sheet, 5, 1, &positive);
    lxw_data_validation list = {};
    list.validate = LXW_VALIDATION_TYPE_LIST;
    // libxlsxwriter reads the list up to the terminating null pointer, so the import expects
    // exactly three choices.
    const char *entries[] = {"合格", "不合格", "保留", nullptr};
    list.value_list = const_cast<char **>(entries);
    worksheet_data_validation_cell(sheet, 10, 1, &list);
    lxw_data_validation length = {};
    length.validate = LXW_VALIDATION_TYPE_LENGTH;
    length.criteria = LXW_VALIDATION_CRITERIA_LESS_THAN_OR_EQUAL_TO;
    length.value_number = 20;
    worksheet_data_validation_cell(sheet, 11, 1, &length);

    // B7 to B9 read the measurements B4:B6, and B10 reads B7, so the judgement depends on another
    // formula cell as well as on the inputs.
    worksheet_write_formula(sheet, 6, 1, "=AVERAGE(B4:B6)", result);
    worksheet_write_formula(sheet, 7, 1, "=SUM(B4:B6)", result);
    worksheet_write_formula(sheet, 8, 1, "=ROUND(MAX(B4:B6)-MIN(B4:B6),3)", result);
    worksheet_write_formula(sheet, 9, 1, "=IF(AND(B7>=24.95,B7<=25.05),\"合格\",\"不合格\")",
                            label);
    // The last number is the cached result stored with the formula; neither formula is in the
    // translator's set, and the import test expects 42 to be shown as a plain label.
    worksheet_write_formula_num(sheet, 12, 1, "=VLOOKUP(B2,測定!A1:B2,2,FALSE)", label, 42);
    worksheet_write_formula_num(sheet, 13, 1, "=測定!B1*2", label, 7);

    // Zero-based row 4 and column 3 put the picture's corner at D5.
    worksheet_insert_image(sheet, 4, 3, picture.toUtf8().constData());

    // VM_KEY marks B2 and D2 as the record key cells; VM_DOCID and VM_NAME are formulas holding
    // string constants, which the import test expects as the package's document id and name.
    workbook_define_name(book, "VM_KEY", "='検査記録'!$B$2,'検査記録'!$D$2");
    workbook_define_name(book, "VM_DOCID", "=\"KS-9001\"");
    workbook_define_name(book, "VM_NAME", "=\"ブラケット検査\"");

    worksheet_set_portrait(second);
    worksheet_write_string(second, 0, 0, "温度", nullptr);
    worksheet_write_blank(second, 0, 1, input);
    lxw_data_validation temperature = {};
    temperature.validate = LXW_VALIDATION_TYPE_DECIMAL;
    temperature.criteria = LXW_VALIDATION_CRITERIA_BETWEEN;
    temperature.minimum_number = -10;
    temperature.maximum_number = 60;
    worksheet_data_validation_cell(second, 0, 1, &temperature);
    // The second sheet's formula reads B1 on its own sheet.
    worksheet_write_formula(second, 1, 1, "=B1*2+1", nullptr);
    // Closing is what writes the file; an ASSERT here returns only from this function on failure.
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

// Makes the inspection workbook in `folder` and imports it into the group folder G900 there.
inline ImportedPackage importInspectionBook(const QString &folder, const QString &bookPath)
{
    makeInspectionBook(bookPath);
    ImportOptions options;
    options.groupId = QStringLiteral("G900");
    // Default options except the group id, so every imported path and screen belongs to G900.
    ImportedPackage package = importWorkbook(readWorkbookFile(bookPath), options);
    QFile book(bookPath);
    EXPECT_TRUE(book.open(QIODevice::ReadOnly));
    // The workbook's own bytes are written into the package together with the imported screens.
    writeImportedPackage(package, book.readAll(), QDir(folder).filePath(QStringLiteral("G900")));
    return package;
}

} // namespace velmora::test
