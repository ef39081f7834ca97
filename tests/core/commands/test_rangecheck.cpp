// "checkdatarange": the limits, the two dialogs answered through the fake screen, the outcome in
// cmdID, outOfRange and the record table, and the approval's exchange with a fake server script.
#include "core/commands/rangecommands.h"

#include "core/commands/commandfixture.h"
#include "support/faketransport.h"
#include "support/qstringprinter.h"

using namespace Qt::StringLiterals;
using namespace velmora;

namespace {

// Message the command shows when the checked cell's type is not one it accepts; both type X and an
// address with no cell expect exactly this text.
const QString kWrongType =
    u"checkDataRangeコマンドは、次のセルタイプ(N,K,T,D,A,M)で設定可能です。"_s;
// Arguments are the address, the warning question, the approval message and the job; "approve"
// comes back as the approval request's message and "検査" travels in the server request keys.
const QString kLine = u"checkdatarange(\"@V\",\"warn\",\"approve\",\"検査\")"_s;
constexpr int kStale = 7; // an outcome left from before: kept unless the check records one

// Grid with the record key @KEY at (0,0), the reference @REF at (0,1) and the checked cell @V at
// (1,0), in server mode with the fake transport, so employee-list and authentication requests land
// in http.
class RangeCheck : public test::CommandFixture
{
protected:
    RangeCheck()
    {
        put(0, 0, u"M"_s, u"@KEY"_s, u"k"_s);
        // Makes @KEY, holding "k", the record key of the screen.
        model.setKey(u"@KEY"_s);
        put(0, 1, u"N"_s, u"@REF"_s);
        TCellAttr &cell = put(1, 0, u"N"_s, u"@V"_s);
        // Only the first entry, after "php:", names the employee-list script and then the approval
        // script; the entry after ';' is ignored, as ApprovalScripts shows.
        cell.Params = uR"(php:"emplist.php","approve.php";x:"y")"_s;
        cell.cmdID = kStale;
        model.state().httpAddress = u"http://server/vmdb/"_s;
        // The employee list is requested only while this is on; NoEmployeeToAsk turns it off to
        // show no request is sent.
        model.state().httpUse = true;
        runner.setHttpTransport(&http);
    }

    TCellAttr &checked() { return model.grid().cell(1, 0); }

    // "ParamId|Param" of the stored rows of the checked cell.
    QStringList written()
    {
        // Reads by address alone, so rows are found whatever key value they were stored under.
        SqliteStatement select =
            db.prepare(u"select ParamId, Param from vmData where Address='@V'"_s);
        QStringList rows;
        while (select.step())
            rows << select.text(0) + u'|' + select.text(1);
        return rows;
    }

    // Limits in the order Data1Lower, its operator, Data1Upper, its operator, then Data2...
    void setLimits(QStringList limits)
    {
        // Padding leaves every limit not given, and its operator, empty, which switches it off; it
        // also wipes the limits of the previous case.
        while (limits.size() < 8)
            limits << QString();
        TCellAttr &cell = checked();
        // Each limit is followed by its operator: a lower limit with "<=" holds when limit <=
        // value, an upper one with ">=" when limit >= value.
        QString *fields[] = {&cell.Data1Lower,      &cell.Data1LowerCheck, &cell.Data1Upper,
                             &cell.Data1UpperCheck, &cell.Data2Lower,      &cell.Data2LowerCheck,
                             &cell.Data2Upper,      &cell.Data2UpperCheck};
        for (int i = 0; i < 8; ++i)
            *fields[i] = limits[i];
    }

    // A value outside its approval limits, with the server's employee list queued.
    void outsideApproval(const QString &employees = u"E001,山田太郎\tE002,佐藤花子"_s)
    {
        // Only the approval pair 0..30 is on; 31 breaks "30 >= 31", so the approval flow runs and
        // the warning is never asked.
        setLimits({{}, {}, {}, {}, u"0"_s, u"<="_s, u"30"_s, u">="_s});
        checked().Data = u"31"_s;
        // Tab-separated "code,name" records, consumed by the employee-list request the approval
        // makes first.
        http.answer(employees);
    }

    // Queued answers are returned to requests in order; each request is kept in requests for
    // inspection.
    test::FakeTransport http;
};

// The single outcome a case expects; each EXPECT below checks that only the dialogs and results of
// that outcome appear.
enum class Flow { None, Warning, Approval, ConversionError, TypeMessage };

struct Case {
    const char *name;
    QString type;
    QString value;
    QStringList limits;
    QString reference; // value of @REF
    Flow flow;
};

TEST_F(RangeCheck, EachValueGoesToTheFlowItsLimitsCallFor)
{
    // Warning pair: lower 10 with "<=", upper 20 with ">="; both adds the approval pair 0..30
    // after it.
    const QStringList warn = {u"10"_s, u"<="_s, u"20"_s, u">="_s};
    const QStringList both = warn + QStringList{u"0"_s, u"<="_s, u"30"_s, u">="_s};
    // With both, 25 breaks only the warning pair and asks the warning; 40 and -1 break the
    // approval pair and go to approval alone. An empty limit reads as 0, so "<" needs a value
    // above 0, and "1O" holds a letter O, not a zero.
    const Case cases[] = {
        {"lower limit holds on the limit", u"N"_s, u"10"_s, warn, {}, Flow::None},
        {"upper limit holds on the limit", u"N"_s, u"20"_s, warn, {}, Flow::None},
        {"below the lower warning limit", u"N"_s, u"9.9"_s, warn, {}, Flow::Warning},
        {"above the upper warning limit", u"N"_s, u"20.1"_s, warn, {}, Flow::Warning},
        {"strict operators exclude the limit",
         u"N"_s,
         u"10"_s,
         {u"10"_s, u"<"_s},
         {},
         Flow::Warning},
        {"empty limit with < wants more than 0", u"N"_s, u"0"_s, {{}, u"<"_s}, {}, Flow::Warning},
        {"empty limit with < passes 0.1", u"N"_s, u"0.1"_s, {{}, u"<"_s}, {}, Flow::None},
        {"an = operator is always violated", u"N"_s, u"5"_s, {u"5"_s, u"="_s}, {}, Flow::Warning},
        {"an unknown approval operator",
         u"N"_s,
         u"5"_s,
         {{}, {}, {}, {}, u"5"_s, u"=>"_s},
         {},
         Flow::Approval},
        {"outside both pairs: approval only", u"N"_s, u"40"_s, both, {}, Flow::Approval},
        {"outside the warning pair only", u"N"_s, u"25"_s, both, {}, Flow::Warning},
        {"below an approval limit", u"N"_s, u"-1"_s, both, {}, Flow::Approval},
        {"empty operators switch every limit off", u"N"_s, u"1e9"_s, {}, {}, Flow::None},
        {"an @ limit reads the cell's value",
         u"N"_s,
         u"12"_s,
         {u"@REF"_s, u"<="_s},
         u"15"_s,
         Flow::Warning},
        {"an empty @ limit counts as 0",
         u"N"_s,
         u"-0.5"_s,
         {u"@REF"_s, u"<="_s},
         {},
         Flow::Warning},
        {"an empty @ limit passes 0", u"N"_s, u"0"_s, {u"@REF"_s, u"<="_s}, {}, Flow::None},
        {"a D cell of digits is a number",
         u"D"_s,
         u"20240131"_s,
         {u"20240201"_s, u"<="_s},
         {},
         Flow::Warning},
        {"a K cell of letters", u"K"_s, u"abc"_s, warn, {}, Flow::ConversionError},
        {"an M cell of letters", u"M"_s, u"abc"_s, warn, {}, Flow::ConversionError},
        {"an N cell that is no number", u"N"_s, u"1.2.3"_s, warn, {}, Flow::ConversionError},
        {"a limit that is no number",
         u"N"_s,
         u"12"_s,
         {u"1O"_s, u"<="_s},
         {},
         Flow::ConversionError},
        {"a switched-off limit is still read",
         u"N"_s,
         u"12"_s,
         {u"ten"_s},
         {},
         Flow::ConversionError},
        {"a cell type without limits", u"X"_s, u"12"_s, warn, {}, Flow::TypeMessage},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh screen answers the warning with Cancelled and the approval with
        // APPROVAL_CANCELLED, so neither dialog records an outcome and cmdID keeps kStale.
        port = test::FakeScreen();
        port.acceptances = {Acceptance::Cancelled};
        port.approve = [](const ApprovalRequest &) { return ApprovalAnswer{APPROVAL_CANCELLED}; };
        http.answers.clear();
        // One named employee is queued so the approval cases reach the dialog.
        http.answer(u"E001,山田太郎"_s);
        setLimits(c.limits);
        model.grid().cell(0, 1).Data = c.reference;
        checked().setCellType(c.type);
        checked().Data = c.value;
        // Restored each case so that a Flow::None reset to 0 is seen and not inherited from the
        // previous case.
        checked().cmdID = kStale;

        run(kLine);

        EXPECT_EQ(port.acceptanceQuestions,
                  c.flow == Flow::Warning ? QStringList{u"warn"_s} : QStringList{});
        EXPECT_EQ(port.approvals.size(), c.flow == Flow::Approval ? 1U : 0U);
        ASSERT_EQ(port.errors.size(), c.flow == Flow::ConversionError ? 1 : 0);
        if (c.flow == Flow::ConversionError) {
            EXPECT_TRUE(port.errors[0].endsWith(u"' は浮動小数点数ではありません"_s))
                << port.errors[0].toStdString();
        }
        EXPECT_EQ(port.messages,
                  c.flow == Flow::TypeMessage ? QStringList{kWrongType} : QStringList{});
        // Only a value within every limit sets cmdID to 0; cancelled dialogs, conversion errors
        // and the type message leave it as it was.
        EXPECT_EQ(checked().cmdID, c.flow == Flow::None ? 0 : kStale);
        EXPECT_EQ(model.state().outOfRange, c.flow == Flow::Warning || c.flow == Flow::Approval);
        // A passing value stores one row with ParamId 0 and an empty Param; no other flow stores
        // anything.
        EXPECT_EQ(written(), c.flow == Flow::None ? QStringList{u"0|"_s} : QStringList{});
        // Emptied so the next case's written() sees only its own rows.
        db.exec(u"delete from vmData"_s);
    }
}

// An empty value and the not-applicable mark "－" reset cmdID and outOfRange even with the
// always-violated "=" operator and with type X, which otherwise gets the type message; unlike a
// passing value, they store no row.
TEST_F(RangeCheck, NoValueOrNotApplicableResetsTheOutcomeWithoutAskingWhateverTheType)
{
    setLimits({u"10"_s, u"="_s});
    for (const QString &type : {u"N"_s, u"X"_s}) {
        for (const QString &value : {QString(), u"－"_s}) {
            checked().setCellType(type);
            checked().Data = value;
            checked().cmdID = kStale;
            model.state().outOfRange = true;
            run(kLine);
            EXPECT_EQ(checked().cmdID, 0);
            EXPECT_FALSE(model.state().outOfRange);
        }
    }
    EXPECT_TRUE(port.acceptanceQuestions.isEmpty());
    EXPECT_TRUE(port.messages.isEmpty());
    EXPECT_TRUE(written().isEmpty());
}

// An address with no cell behind it is answered like a wrong cell type.
TEST_F(RangeCheck, AnAddressThatNamesNoCellGivesTheTypeMessage)
{
    run(u"checkdatarange(\"@NONE\",\"warn\")"_s);
    EXPECT_EQ(port.messages, QStringList{kWrongType});
}

// Closed keeps cmdID and leaves outOfRange off, Cancelled keeps cmdID but sets outOfRange,
// Accepted records ENTRY_OUT_OF_RANGE_ACCEPTED, stores ParamId 3 and clears the outOfRange the
// Cancelled run set; each run asks once, hence three questions.
TEST_F(RangeCheck, TheWorkersAnswerDecidesTheWarningOutcome)
{
    setLimits({u"10"_s, u"<="_s});
    checked().Data = u"5"_s;

    port.acceptances = {Acceptance::Closed};
    run(kLine);
    EXPECT_EQ(checked().cmdID, kStale);
    EXPECT_FALSE(model.state().outOfRange);
    EXPECT_TRUE(written().isEmpty());

    port.acceptances = {Acceptance::Cancelled};
    run(kLine);
    EXPECT_EQ(checked().cmdID, kStale);
    EXPECT_TRUE(model.state().outOfRange);
    EXPECT_TRUE(written().isEmpty());

    port.acceptances = {Acceptance::Accepted};
    run(kLine);
    EXPECT_EQ(checked().cmdID, ENTRY_OUT_OF_RANGE_ACCEPTED);
    EXPECT_FALSE(model.state().outOfRange);
    EXPECT_EQ(written(), QStringList{u"3|"_s});
    EXPECT_EQ(port.acceptanceQuestions.size(), 3);
}

// The dialog gets the third argument as its message and the list's codes and names; approval
// stores ParamId 4 with the reason as Param and adds exactly one audit row naming the approver.
TEST_F(RangeCheck, AnApprovedValueIsStoredWithItsReasonAndItsHistoryNamesTheApprover)
{
    outsideApproval();
    port.approve = [](const ApprovalRequest &request) {
        EXPECT_EQ(request.message, u"approve"_s);
        EXPECT_EQ(request.empCode, (QStringList{u"E001"_s, u"E002"_s}));
        EXPECT_EQ(request.empName, (QStringList{u"山田太郎"_s, u"佐藤花子"_s}));
        return ApprovalAnswer{APPROVAL_APPROVED, u"再測定で確認"_s, u"E002"_s, u"佐藤花子"_s};
    };
    run(kLine);

    ASSERT_EQ(http.requests.size(), 1U);
    EXPECT_EQ(http.requests[0].url.toString(), u"http://server/vmdb/emplist.php"_s);
    // The employee-list request carries the job between \x02 and \x03 in its key and an empty
    // \x02\x03 pair as its value.
    EXPECT_EQ(http.requests[0].key(), u"\x02検査\x03"_s);
    EXPECT_EQ(http.requests[0].value(), u"\x02\x03"_s);
    EXPECT_EQ(checked().cmdID, ENTRY_OUT_OF_RANGE_APPROVED);
    EXPECT_FALSE(model.state().outOfRange);
    EXPECT_EQ(written(), QStringList{u"4|再測定で確認"_s});
    SqliteStatement audit = db.prepare(u"select ParamId, Param, ApproverCode, ApproverName "
                                       "from vmAudit where Address='@V'"_s);
    ASSERT_TRUE(audit.step());
    EXPECT_EQ((QStringList{audit.text(0), audit.text(1), audit.text(2), audit.text(3)}),
              (QStringList{u"4"_s, u"再測定で確認"_s, u"E002"_s, u"佐藤花子"_s}));
    EXPECT_FALSE(audit.step());
}

// Both answers keep cmdID, set outOfRange and store nothing; only APPROVAL_ON_HOLD also locks the
// screen, once.
TEST_F(RangeCheck, CancelledOrHeldApprovalsKeepTheValueBack)
{
    for (const int result : {APPROVAL_CANCELLED, APPROVAL_ON_HOLD}) {
        SCOPED_TRACE(result);
        // A fresh screen restarts the lock count for each answer.
        port = test::FakeScreen();
        outsideApproval();
        port.approve = [result](const ApprovalRequest &) { return ApprovalAnswer{result, u"x"_s}; };
        run(kLine);
        EXPECT_EQ(checked().cmdID, kStale);
        EXPECT_TRUE(model.state().outOfRange);
        EXPECT_EQ(port.locked, result == APPROVAL_ON_HOLD ? 1 : 0);
        EXPECT_TRUE(written().isEmpty());
    }
}

// An empty answer, "F" and a record with a code but no name all leave no one to ask, so the
// command ends without a dialog, a message or outOfRange.
TEST_F(RangeCheck, NoEmployeeToAskSkipsTheApprovalSilently)
{
    const auto noDialog = [this] {
        EXPECT_TRUE(port.approvals.empty());
        EXPECT_FALSE(model.state().outOfRange);
        EXPECT_EQ(checked().cmdID, kStale);
        EXPECT_TRUE(port.messages.isEmpty());
    };
    for (const QString &answer : {QString(), u"F"_s, u"E003"_s}) {
        SCOPED_TRACE(answer.toStdString());
        outsideApproval(answer);
        run(kLine);
        noDialog();
    }
    model.state().httpUse = false; // the list is read only in server mode
    outsideApproval();
    // Counted before the run to show that with server mode off the list request is never sent.
    const size_t sent = http.requests.size();
    run(kLine);
    noDialog();
    EXPECT_EQ(http.requests.size(), sent);
}

// Without the third and fourth arguments the approval message is empty and the list request's key
// holds only \x02\x03.
TEST_F(RangeCheck, TwoArgumentsGiveAnEmptyMessageAndAnEmptyJob)
{
    outsideApproval();
    port.approve = [](const ApprovalRequest &request) {
        EXPECT_EQ(request.message, QString());
        return ApprovalAnswer{APPROVAL_CANCELLED};
    };
    run(u"checkdatarange(\"@V\",\"warn\")"_s);
    ASSERT_EQ(port.approvals.size(), 1U);
    EXPECT_EQ(http.requests.at(0).key(), u"\x02\x03"_s);
}

// Each authenticate call sends code, password and job joined by commas, the password's own comma
// included, to the approval script; a non-empty answer other than "F" is taken as success, "F" and
// an empty answer fail. One list request plus three checks makes four requests.
TEST_F(RangeCheck, AuthenticationSendsCodePasswordAndJobEvenOutsideServerMode)
{
    outsideApproval();
    std::vector<bool> verdicts;
    port.approve = [&](const ApprovalRequest &request) {
        // Server mode is off by now: the check needs only the address and the script.
        model.state().httpUse = false;
        http.answer(u"山田太郎"_s);
        http.answer(u"F"_s);
        http.answer(QString());
        for (int i = 0; i < 3; ++i)
            verdicts.push_back(request.authenticate(u"E001"_s, u"pw,1"_s));
        return ApprovalAnswer{APPROVAL_CANCELLED};
    };
    run(kLine);
    EXPECT_EQ(verdicts, (std::vector<bool>{true, false, false}));
    ASSERT_EQ(http.requests.size(), 4U);
    EXPECT_EQ(http.requests[1].url.toString(), u"http://server/vmdb/approve.php"_s);
    EXPECT_EQ(http.requests[1].key(), u"\x02"
                                      "E001,pw,1,検査\x03"_s);
    EXPECT_EQ(http.requests[1].value(), u"\x02%empNM:\x03"_s);
}

// A failing transport makes authenticate throw Error inside the dialog; the command still finishes
// after that one dialog.
TEST_F(RangeCheck, ATransportFailureDuringAuthenticationReachesTheDialog)
{
    outsideApproval();
    port.approve = [&](const ApprovalRequest &request) {
        http.failWith = u"接続できません"_s;
        EXPECT_THROW(request.authenticate(u"E001"_s, u"pw"_s), Error);
        return ApprovalAnswer{APPROVAL_CANCELLED};
    };
    run(kLine);
    EXPECT_EQ(port.approvals.size(), 1U);
}

// Records end at a tab or a blank, the first two comma fields are code and name and further fields
// are dropped; "E002" has no name and is skipped, and the trailing tabs yield nothing.
TEST(EmployeeRecords, RecordsAreCutAtTabsAndBlanksAndNamelessOnesSkipped)
{
    const EmployeeList list = employeeRecords(u"E001,山田\tE002\tE003,佐藤  E004,鈴木,課長\t\t"_s);
    EXPECT_EQ(list.codes, (QStringList{u"E001"_s, u"E003"_s, u"E004"_s}));
    EXPECT_EQ(list.names, (QStringList{u"山田"_s, u"佐藤"_s, u"鈴木"_s}));
}

// Both names must be present: a single name gives two empty scripts, as does empty Params.
TEST(ApprovalScripts, TheFirstParamsEntryNamesBothScripts)
{
    const struct {
        QString params;
        QString list;
        QString approval;
    } cases[] = {
        {uR"(php:"emplist.php","approve.php")"_s, u"emplist.php"_s, u"approve.php"_s},
        {uR"(php:"a.php","b.php";next:"x","y")"_s, u"a.php"_s, u"b.php"_s},
        {uR"(php:"only.php")"_s, {}, {}},
        {QString(), {}, {}},
    };
    for (const auto &c : cases) {
        const ApprovalScripts scripts = approvalScripts(c.params);
        EXPECT_EQ(scripts.list, c.list) << c.params.toStdString();
        EXPECT_EQ(scripts.approval, c.approval) << c.params.toStdString();
    }
}

} // namespace
