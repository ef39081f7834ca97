#pragma once

#include "core/commands/celllookup.h"
#include "core/commands/commandfixture.h"
#include "core/commands/extradata.h"

#include <QElapsedTimer>

namespace velmora::test {

// The command fixture with the terminal's own command table, so "calc" and its kin are the real
// ones, and a record key cell so that stored values reach vmData.
class CalcFixture : public CommandFixture
{
protected:
    CalcFixture()
    {
        put(0, 0, QStringLiteral("M"), QStringLiteral("@KEY"), QStringLiteral("k"));
        model.setKey(QStringLiteral("@KEY"));
    }

    void calc(const QString &line) { calcRunner.ExecCommand(line); }

    // Puts each value into the cell and runs a calculation that reads it: each must end in the
    // calculation error box with an empty result, in bounded time.
    template <typename Values> void expectEachRefused(const QString &address, const Values &values)
    {
        const auto place = findCellByAddress(model, address);
        ASSERT_TRUE(place) << address.toStdString();
        TCellAttr &cell = model.grid().cell(place->row, place->column);
        for (const QString &value : values) {
            cell.Data = value;
            port.messageTitles.clear();
            QElapsedTimer clock;
            clock.start();
            calc(QStringLiteral("calc(\"%R\",\"[%1]\",\"F\")").arg(address));
            EXPECT_LT(clock.elapsed(), 1000) << value.toStdString();
            EXPECT_EQ(port.messageTitles, QStringList{QStringLiteral("計算エラー")})
                << value.toStdString();
            EXPECT_EQ(extraValue(session, QStringLiteral("%R")), QString()) << value.toStdString();
        }
    }

    CommandRunner calcRunner{model, port, records, document, CommandRegistry::standard()};
};

} // namespace velmora::test
