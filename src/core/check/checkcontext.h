#pragma once

#include "core/check/finding.h"
#include "core/model/cellattr.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <map>

namespace velmora::check {

// A cell of a screen with the line of data.txt that defined it.
struct DefinedCell {
    TCellAttr cell;
    int line = 0;
};

// One screen as the terminal would load it: its header line (0 when it has none) and its cells
// in file order. The grid they make lives only while the screen is checked, and the cells are
// let go afterwards, so a package of many screens costs memory by its findings.
struct ScreenCells {
    QString id;
    int headerLine = 0;
    QString startAddress;
    std::vector<DefinedCell> cells;
    QHash<QString, int> reachedAddresses; // address -> line of a cell the scan order reaches
};

// Where an extra value ("%" name) is read, so a name nobody sets can be named at its first use.
struct ExtraUse {
    QString name;
    int line = 0;
    QString field;
};

// What the checks of one package share: the report, the package's screens and the extra values.
class CheckContext
{
public:
    CheckContext(QString headerPath, QString dataPath, Findings &out)
        : m_headerPath(std::move(headerPath)), m_dataPath(std::move(dataPath)), m_out(out)
    {}

    const QString &headerPath() const { return m_headerPath; }
    // The folder the package's picture paths start from: the folder of the package folders.
    QString packageRoot() const { return m_packageRoot; }
    void setPackageRoot(const QString &folder) { m_packageRoot = folder; }
    const QString &dataPath() const { return m_dataPath; }

    void report(Severity severity, const QString &file, int line, const QString &field,
                const QString &message)
    {
        m_out.push_back({severity, file, line, field, message});
    }
    // Findings in data.txt, where most of them are.
    void error(int line, const QString &field, const QString &message)
    {
        report(Severity::Error, m_dataPath, line, field, message);
    }
    void warning(int line, const QString &field, const QString &message)
    {
        report(Severity::Warning, m_dataPath, line, field, message);
    }

    QSet<QString> screenIds; // column 9 of every header line
    std::map<QString, ScreenCells> screens;
    QSet<QString> extrasSet;
    std::vector<ExtraUse> extrasRead;

private:
    QString m_headerPath;
    QString m_dataPath;
    QString m_packageRoot;
    Findings &m_out;
};

// Addresses, tags, the focus chain and the start cell of a screen; fills reachedAddresses.
void checkScreenStructure(CheckContext &context, ScreenCells &screen,
                          const std::vector<const DefinedCell *> &cells);

// Checks every field of a cell the scan order reaches, but its command lines.
void checkCellFields(CheckContext &context, const ScreenCells &screen, const DefinedCell &defined);

// Checks the three command lines of a cell.
void checkCellCommands(CheckContext &context, const ScreenCells &screen,
                       const DefinedCell &defined);

// A reference list of CndInp or CndCan, StartAddress and similar: "@" names a reached cell.
bool namesCell(const ScreenCells &screen, const QString &address);

} // namespace velmora::check
