#include "core/check/checkcontext.h"

#include "core/model/cellkind.h"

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

const DefinedCell *startCell(const ScreenCells &screen,
                             const std::vector<const DefinedCell *> &cells)
{
    for (const DefinedCell *d : cells) {
        if (!screen.startAddress.isEmpty() && d->cell.Address == screen.startAddress)
            return d;
    }
    for (const DefinedCell *d : cells) {
        if (takesInput(d->cell))
            return d;
    }
    return nullptr;
}

// Follows Enter from the start cell. A chain that ends hands the worker back to tapping, which
// is fine; a chain that runs in a circle keeps the worker away from the input cells outside it.
void checkFocusChain(CheckContext &context, const ScreenCells &screen,
                     const std::vector<const DefinedCell *> &cells,
                     const QHash<int, const DefinedCell *> &byTag)
{
    QSet<const DefinedCell *> visited;
    const DefinedCell *current = startCell(screen, cells);
    while (current && !visited.contains(current)) {
        visited.insert(current);
        current = byTag.value(current->cell.TagIDNextPos, nullptr);
    }
    if (!current)
        return;
    QStringList missed;
    for (const DefinedCell *d : cells) {
        if (takesInput(d->cell) && d->cell.TagID >= 0 && !visited.contains(d))
            missed << (d->cell.Address.isEmpty() ? QStringLiteral("line %1").arg(d->line)
                                                 : d->cell.Address);
    }
    if (!missed.isEmpty())
        context.warning(current->line, QStringLiteral("TagIDNextPos"),
                        QStringLiteral("the focus chain of screen %1 loops back here without "
                                       "reaching %2")
                            .arg(screen.id, missed.join(QStringLiteral(", "))));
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
    checkFocusChain(context, screen, cells, byTag);
    checkStartAddress(context, screen);
}

} // namespace velmora::check
