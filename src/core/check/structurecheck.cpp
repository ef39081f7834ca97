#include "core/check/checkcontext.h"

#include "core/model/cellkind.h"

#include <algorithm>

namespace velmora::check {
namespace {

// Cells a worker types or picks into; the focus chain should reach every one.
bool takesInput(const TCellAttr &cell)
{
    return isEditKind(cell.Kind) || cell.Kind == CellKind::List;
}

void checkAddresses(CheckContext &context, ScreenCells &screen,
                    const std::vector<const DefinedCell *> &cells)
{
    for (const DefinedCell *d : cells) {
        const QString &address = d->cell.Address;
        if (address.isEmpty())
            continue;
        if (const auto it = screen.reachedAddresses.constFind(address);
            it != screen.reachedAddresses.constEnd()) {
            context.error(d->line, QStringLiteral("Address"),
                          QStringLiteral("address '%1' is also used on line %2; lookups find "
                                         "only the later cell")
                              .arg(address)
                              .arg(it.value()));
        }
        screen.reachedAddresses.insert(address, d->line);
    }
}

// The focus moves to the first cell in scan order with the tag; -1 ends the chain.
QHash<int, const DefinedCell *> checkTags(CheckContext &context,
                                          const std::vector<const DefinedCell *> &cells)
{
    QHash<int, const DefinedCell *> byTag;
    for (const DefinedCell *d : cells) {
        const int tag = d->cell.TagID;
        if (tag < 0)
            continue;
        if (const auto it = byTag.constFind(tag); it != byTag.constEnd()) {
            context.error(d->line, QStringLiteral("TagID"),
                          QStringLiteral("tag %1 is also used on line %2; the focus only ever "
                                         "moves to that cell")
                              .arg(tag)
                              .arg(it.value()->line));
            continue;
        }
        byTag.insert(tag, d);
    }
    for (const DefinedCell *d : cells) {
        const int next = d->cell.TagIDNextPos;
        if (next >= 0 && !byTag.contains(next))
            context.error(d->line, QStringLiteral("TagIDNextPos"),
                          QStringLiteral("no cell of the screen has tag %1").arg(next));
    }
    return byTag;
}

// A circle of the focus chain: its cells in the order Enter visits them; the last one's
// TagIDNextPos closes it.
using FocusLoop = std::vector<const DefinedCell *>;

// Every circle of the focus chain, looked for from every cell (Enter moves a cell to the first
// cell with its TagIDNextPos), so a circle that the start cell never reaches is found too.
std::vector<FocusLoop> focusLoops(const std::vector<const DefinedCell *> &cells,
                                  const QHash<int, const DefinedCell *> &byTag)
{
    enum class Seen { OnPath, Done };
    QHash<const DefinedCell *, Seen> seen;
    std::vector<FocusLoop> loops;
    for (const DefinedCell *from : cells) {
        FocusLoop path;
        const DefinedCell *current = from;
        while (current && !seen.contains(current)) {
            seen.insert(current, Seen::OnPath);
            path.push_back(current);
            current = byTag.value(current->cell.TagIDNextPos, nullptr);
        }
        if (current && seen.value(current) == Seen::OnPath)
            loops.emplace_back(std::find(path.begin(), path.end(), current), path.end());
        for (const DefinedCell *d : path)
            seen.insert(d, Seen::Done);
    }
    return loops;
}

// The loop each cell's chain of Enter ends in (its index), or -1 for a chain that ends.
QHash<const DefinedCell *, int> loopReachedFrom(const std::vector<const DefinedCell *> &cells,
                                                const QHash<int, const DefinedCell *> &byTag,
                                                const std::vector<FocusLoop> &loops)
{
    QHash<const DefinedCell *, int> sink;
    for (size_t i = 0; i < loops.size(); ++i) {
        for (const DefinedCell *d : loops[i])
            sink.insert(d, static_cast<int>(i));
    }
    for (const DefinedCell *from : cells) {
        std::vector<const DefinedCell *> path;
        const DefinedCell *current = from;
        while (current && !sink.contains(current)) {
            path.push_back(current);
            sink.insert(current, -1); // settled when the walk ends
            current = byTag.value(current->cell.TagIDNextPos, nullptr);
        }
        const int end = current ? sink.value(current) : -1;
        for (const DefinedCell *d : path)
            sink.insert(d, end);
    }
    return sink;
}

QString cellName(const DefinedCell *d)
{
    return d->cell.Address.isEmpty() ? QStringLiteral("line %1").arg(d->line) : d->cell.Address;
}

// Reported at the cell that closes each loop. A loop without an input cell holds the worker
// where Enter never reaches a value again: an error. A loop that input cells outside it never
// lead into keeps the worker away from them: a warning (a tap still reaches them).
void checkFocusLoops(CheckContext &context, const ScreenCells &screen,
                     const std::vector<const DefinedCell *> &cells,
                     const QHash<int, const DefinedCell *> &byTag)
{
    const std::vector<FocusLoop> loops = focusLoops(cells, byTag);
    if (loops.empty())
        return;
    const QHash<const DefinedCell *, int> sink = loopReachedFrom(cells, byTag, loops);
    for (size_t i = 0; i < loops.size(); ++i) {
        const FocusLoop &loop = loops[i];
        QStringList through;
        bool hasInput = false;
        for (const DefinedCell *d : loop) {
            through << cellName(d);
            hasInput = hasInput || takesInput(d->cell);
        }
        const int closing = loop.back()->line;
        const QString field = QStringLiteral("TagIDNextPos");
        if (!hasInput) {
            context.error(closing, field,
                          QStringLiteral("the focus chain of screen %1 runs in a circle (%2) "
                                         "without an input cell: Enter never reaches a value")
                              .arg(screen.id, through.join(QStringLiteral(" → "))));
            continue;
        }
        QStringList missed;
        for (const DefinedCell *d : cells) {
            if (takesInput(d->cell) && d->cell.TagID >= 0 && sink.value(d) != static_cast<int>(i))
                missed << cellName(d);
        }
        if (!missed.isEmpty())
            context.warning(closing, field,
                            QStringLiteral("the focus chain of screen %1 runs in a circle (%2) "
                                           "and never reaches %3")
                                .arg(screen.id, through.join(QStringLiteral(" → ")),
                                     missed.join(QStringLiteral(", "))));
    }
}

void checkStartAddress(CheckContext &context, const ScreenCells &screen)
{
    if (screen.headerLine == 0 || screen.startAddress.isEmpty() ||
        screen.reachedAddresses.contains(screen.startAddress))
        return;
    context.report(
        Severity::Error, context.headerPath(), screen.headerLine, QStringLiteral("StartAddress"),
        QStringLiteral("'%1' names no cell of screen %2").arg(screen.startAddress, screen.id));
}

} // namespace

void checkScreenStructure(CheckContext &context, ScreenCells &screen,
                          const std::vector<const DefinedCell *> &cells)
{
    checkAddresses(context, screen, cells);
    const QHash<int, const DefinedCell *> byTag = checkTags(context, cells);
    checkFocusLoops(context, screen, cells, byTag);
    checkStartAddress(context, screen);
}

} // namespace velmora::check
