// Workbook formulas translated into expressions give the workbook's results on the local engine,
// and formulas outside the supported set are refused with a reason.
#include "core/commands/formulacheck.h"
#include "core/commands/formulalanguage.h"
#include "core/commands/localformulaengine.h"
#include "core/workbook/cellref.h"
#include "core/workbook/formulatext.h"
#include "core/workbook/formulatranslator.h"
#include "support/qstringprinter.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velmora;

namespace {

// A1 = 3, A2 = 4, B1 = the text OK; every other cell is empty.
class SheetValues : public FormulaCells
{
public:
    // Only the reference the class comment calls B1 comes back as quoted text; other cells are
    // looked up by name, and any unlisted cell gives 0, which is how C9 adds nothing in the SUM
    // case.
    std::optional<FormulaOperand> operand(SheetRef ref, QString &) override
    {
        if (ref == SheetRef{0, 1})
            return FormulaOperand{u"'OK'"_s, true};
        const QString name = cellName(ref);
        return FormulaOperand{name == u"A1"_s ? u"3"_s : name == u"A2"_s ? u"4"_s : u"0"_s, false};
    }
    // Always refuses, so any AVERAGE fails here; the last refusal case checks that this reason
    // reaches the translated result unchanged.
    QString averageOf(const SheetRange &, QString &why) override
    {
        why = u"no groups here"_s;
        return QString();
    }
};

TEST(FormulaTranslator, ResultsAreTheWorkbooksOnTheLocalEngine)
{
    struct Case {
        QString formula, result;
    };
    // Worked values with A1 = 3, A2 = 4: -A1+10% is -3 + 0.1 = -2.9; ROUND(3/4*100,1) is 75.0; in
    // IF(OR(A1>3,B1<>"OK"),1) both tests are false and there is no else branch, and the expected
    // result is 0.
    const Case cases[] = {
        {u"A1/A2"_s, u"0.75"_s}, // exact division
        {u"(A1+A2)/2"_s, u"3.5"_s},
        {u"SUM(A1:A2)*2"_s, u"14"_s},
        {u"SUM($A$1,A2,C9)"_s, u"7"_s}, // an empty cell counts 0
        {u"A2^2"_s, u"16.0"_s},
        {u"-A1+10%"_s, u"-2.9"_s},
        {u"MIN(A1:A2,1)"_s, u"1"_s},
        {u"MAX(A1,A2,5)"_s, u"5"_s},
        {u"ROUND(A1/A2*100,1)"_s, u"75.0"_s},
        {u"ABS(A1-A2)"_s, u"1"_s},
        {u"IF(A1>A2,\"大\",\"小\")"_s, u"小"_s},
        {u"IF(AND(A1>=3,A2<=4),1,0)"_s, u"1"_s},
        {u"IF(OR(A1>3,B1<>\"OK\"),1)"_s, u"0"_s},
        {u"IF(B1=\"OK\",A1)"_s, u"3"_s},
        {u"A1<>A2"_s, u"1"_s},
        {u"TRUE+1"_s, u"2"_s},
    };
    FormulaSandbox engine;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.formula.toStdString());
        SheetValues cells;
        const TranslatedFormula translated = translateFormula(c.formula, cells);
        ASSERT_TRUE(translated.ok) << translated.why.toStdString();
        // Each translated expression has to pass checkFormula in both dialects without throwing
        // before its result is compared.
        for (FormulaDialect dialect : {FormulaDialect::Sqlite, FormulaDialect::MariaDb})
            EXPECT_NO_THROW(checkFormula(translated.expression, dialect));
        EXPECT_EQ(engine.evaluate(translated.expression), c.result)
            << translated.expression.toStdString();
    }
}

TEST(FormulaTranslator, FormulasOutsideTheSetAreRefusedWithAReason)
{
    struct Case {
        QString formula, why;
    };
    // Each reason is checked as a substring, so the translator may wrap it in longer text.
    const Case cases[] = {
        {u"VLOOKUP(A1,A1:A2,1,FALSE)"_s, u"関数 VLOOKUP"_s},
        {u"Sheet2!A1*2"_s, u"他のシート"_s},
        {u"'My sheet'!A1"_s, u"他のシート"_s},
        {u"A1&\"mm\""_s, u"連結"_s},
        {u"A1:A2"_s, u"関数の引数"_s},
        {u"LIMIT_A+1"_s, u"名前 LIMIT_A"_s},
        {u"IF(A1"_s, u"ありません"_s},
        {u"\"a[1]\""_s, u"[ ]"_s},
        {u"AVERAGE(A1:A2)"_s, u"no groups here"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.formula.toStdString());
        SheetValues cells;
        const TranslatedFormula translated = translateFormula(c.formula, cells);
        EXPECT_FALSE(translated.ok);
        EXPECT_TRUE(translated.why.contains(c.why)) << translated.why.toStdString();
    }
}

TEST(FormulaTranslator, SharedFormulasMoveTheirRelativeReferences)
{
    // Rows move by 2 and columns by 1: B3 becomes C5, C$2 becomes D$2 with its row kept, $D4
    // becomes $D6 with its column kept, and $C$1 does not move.
    EXPECT_EQ(shiftFormula(u"B3*2+$C$1+C$2+$D4+SUM(B3:B5)"_s, 2, 1),
              u"C5*2+$C$1+D$2+$D6+SUM(C5:C7)"_s);
    // The "A1" inside the string literal is left alone, while the reference on the quoted sheet 'x
    // y' moves down one row.
    EXPECT_EQ(shiftFormula(u"IF(A1=\"A1\",'x y'!A1,0)"_s, 1, 0), u"IF(A2=\"A1\",'x y'!A2,0)"_s);
}

} // namespace
