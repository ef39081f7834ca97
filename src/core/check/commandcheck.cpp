/*
 * Checks the three command lines of a cell (onClick, onLoad, onClose) the way the terminal would
 * run them, and reports through CheckContext. For each line, a LineCheck first reports the pieces
 * the parser would skip or truncate. It then parses the line into commands and looks each one up
 * in the signature table. For an ordinary command it checks the argument count and each argument's
 * role: cell references against reachedAddresses, extra values recorded as read or set, screens
 * against header ids, and media sources and files against the terminal's own path rules. A branch
 * command takes its whole parameter, which is cut into a condition and two branches, and each
 * branch is checked as a line one level deeper.
 */
#include "core/check/checkcontext.h"

#include "core/commands/branchcut.h"
#include "core/commands/commandparser.h"
#include "core/commands/commandsignatures.h"
#include "core/commands/substitution.h"
#include "core/common/delimitedlist.h"
#include "core/common/error.h"
#include "core/media/mediapaths.h"

#include <QFileInfo>

namespace velmora::check {
namespace {

// "if" inside "if" inside ...: deeper than this is no sound line, and the cut must end.
constexpr int kMaxBranchDepth = 16;

// One command line of one cell, with what every finding about it names.
class LineCheck
{
public:
    // Holds references to the context, screen and cell, so a LineCheck must not outlive them; the
    // field names the command line in every finding.
    LineCheck(CheckContext &context, const ScreenCells &screen, const DefinedCell &cell,
              QString field)
        : m_context(context), m_screen(screen), m_cell(cell), m_field(std::move(field))
    {}

    // The entry point for a line; depth counts the branch commands around it and starts at 0.
    void checkLine(const QString &line, int depth);

private:
    // Findings name the cell's line and the command-line field, not a position inside the line.
    void error(const QString &message) { m_context.error(m_cell.line, m_field, message); }
    void warning(const QString &message) { m_context.warning(m_cell.line, m_field, message); }

    void checkPieces(const QString &line);
    void checkCommand(const TCmd &command, int depth);
    void checkArguments(const QString &name, const CommandSignature &signature,
                        const QStringList &args);
    void checkBranches(const QString &name, const QString &param, int depth);
    void checkArgument(const QString &name, ArgumentRole role, const QString &argument);
    void checkCellReference(const QString &name, const QString &reference);
    void readExtra(const QString &name)
    {
        // Recorded with the cell's line and field, so a name that nothing sets can be reported
        // where it is read.
        m_context.extrasRead.push_back({name, m_cell.line, m_field});
    }
    void readReference(const QString &name, const QString &reference);
    // A target is written to: '@' must name a cell, '%' marks the extra value as set, and anything
    // else is an error.
    void storeTarget(const QString &name, const QString &target);
    void checkPictureTarget(const QString &name, const QString &address);
    void checkMediaFile(const QString &name, const QString &path);
    void checkPhotoId(const QString &name, const QString &photoId);

    CheckContext &m_context;
    const ScreenCells &m_screen;
    const DefinedCell &m_cell;
    QString m_field;
    // Set by a PictureSource or PdfSource argument and read by checkMediaFile for a later
    // MediaPath argument; while it is None, a path gets no check.
    MediaSource m_source = MediaSource::None; // of the media command being checked
    QString m_sourceWord;
};

void LineCheck::checkLine(const QString &line, int depth)
{
    // An empty line or empty branch has nothing to check.
    if (line.isEmpty())
        return;
    // Pieces are checked on the raw text before parsing, because the parser drops what it cannot
    // read.
    checkPieces(line);
    for (const TCmd &command : parseCommandLine(line))
        checkCommand(command, depth);
}

// The parser skips what it cannot read; an author wants to hear about it.
void LineCheck::checkPieces(const QString &line)
{
    // Splits on every ';'. For example, 'show("x");beep' yields 'beep', which is warned about as
    // having no '(', and 'show("x"' is an error because it lacks ')'.
    for (const QString &piece : line.split(u';')) {
        if (piece.trimmed().isEmpty())
            continue;
        if (!piece.contains(u'('))
            warning(QStringLiteral("'%1' has no '(' and is skipped").arg(piece));
        else if (!piece.endsWith(u')'))
            error(QStringLiteral("'%1' does not end with ')': its last character is dropped")
                      .arg(piece));
    }
}

void LineCheck::checkCommand(const TCmd &command, int depth)
{
    // The lookup uses the lowered name, while messages keep the original spelling.
    const QString name = lowerCommandName(command.Name);
    const CommandSignature *signature = findCommandSignature(name);
    if (!signature) {
        // When trimming changes the name, the message adds that blanks around it are part of the
        // name.
        const QString hint = name != name.trimmed()
                                 ? QStringLiteral(" (a blank before the name is part of it)")
                                 : QString();
        error(QStringLiteral("unknown command '%1'%2").arg(command.Name, hint));
        return;
    }
    // Branch commands take their parameter whole, so the quote and argument checks do not apply to
    // them.
    if (signature->wholeParameterText) {
        checkBranches(name, command.Param, depth);
        return;
    }
    const QString &param = command.Param;
    // Arguments are expected as "...". A parameter that lacks a quote at either end, or is one
    // character long, is warned about because its ends are dropped; a lone '"' has size 1 and is
    // warned about.
    if (!param.isEmpty() && (!param.startsWith(u'"') || !param.endsWith(u'"') || param.size() < 2))
        warning(QStringLiteral("%1: arguments are not enclosed in double quotes: their first and "
                               "last characters are dropped")
                    .arg(name));
    checkArguments(name, *signature, cutArguments(param));
}

void LineCheck::checkArguments(const QString &name, const CommandSignature &signature,
                               const QStringList &args)
{
    const int count = static_cast<int>(args.size());
    // For example, with 1 to 3 wanted and 4 given, the message reads 'takes 1 to 3 arguments, not
    // 4'.
    if (count < signature.minArguments || count > signature.maxArguments) {
        const QString wanted = signature.minArguments == signature.maxArguments
                                   ? QString::number(signature.minArguments)
                                   : QStringLiteral("%1 to %2")
                                         .arg(signature.minArguments)
                                         .arg(signature.maxArguments);
        error(QStringLiteral("%1 takes %2 arguments, not %3").arg(name, wanted).arg(count));
    }
    // Roles are checked even when the count is wrong, up to whichever of args and roles is
    // shorter; arguments beyond the roles get no role check.
    for (int i = 0; i < count && i < static_cast<int>(signature.roles.size()); ++i)
        checkArgument(name, signature.roles[static_cast<size_t>(i)], args[i]);
}

void LineCheck::checkBranches(const QString &name, const QString &param, int depth)
{
    // At depth 16 the descent stops with an error, so a deeply nested line cannot recurse without
    // end.
    if (depth >= kMaxBranchDepth) {
        error(QStringLiteral("%1 is nested more than %2 deep").arg(name).arg(kMaxBranchDepth));
        return;
    }
    const bool isIf = name == u"if";
    // Only 'if' is cut as If; every other whole-parameter command is cut as IfStr.
    const BranchCut cut = cutBranches(param, isIf ? BranchKind::If : BranchKind::IfStr);
    if (isIf) {
        // An 'if' condition reads the references inside brackets, while the other kind reads a
        // delimited list with its quotes removed.
        for (const QString &reference : bracketReferences(cut.condition))
            readReference(name, reference);
    } else {
        QString condition = cut.condition;
        condition.remove(u'"');
        for (const QString &item : splitDelimited(condition))
            readReference(name, item);
    }
    // Both branches are checked, each one level deeper; an empty branch returns at once in
    // checkLine.
    checkLine(cut.trueBranch, depth + 1);
    checkLine(cut.falseBranch, depth + 1);
}

void LineCheck::checkCellReference(const QString &name, const QString &reference)
{
    // The message names the screen, because the same address may exist on other screens.
    if (!namesCell(m_screen, reference))
        error(QStringLiteral("%1: '%2' names no cell of screen %3")
                  .arg(name, reference, m_screen.id));
}

// A reference that is read: "@" must name a cell, "%" is an extra value, the rest is literal.
void LineCheck::readReference(const QString &name, const QString &reference)
{
    // Text that starts with neither '@' nor '%' is a literal and is not checked.
    if (reference.startsWith(u'@'))
        checkCellReference(name, reference);
    else if (reference.startsWith(u'%'))
        readExtra(reference);
}

void LineCheck::storeTarget(const QString &name, const QString &target)
{
    if (target.startsWith(u'@'))
        checkCellReference(name, target);
    else if (target.startsWith(u'%'))
        m_context.extrasSet.insert(target);
    else
        error(QStringLiteral("%1: target '%2' is neither a cell (@) nor an extra value (%)")
                  .arg(name, target));
}

void LineCheck::checkArgument(const QString &name, ArgumentRole role, const QString &argument)
{
    // Each role decides whether an argument is read, written, or must name a cell, a screen or a
    // file.
    switch (role) {
    case ArgumentRole::Text:
        return;
    case ArgumentRole::Cell:
        checkCellReference(name, argument);
        return;
    case ArgumentRole::PhotoCell:
        // An empty value and 'this' are accepted without a lookup; any other value must name a
        // cell.
        if (!argument.isEmpty() && argument != u"this")
            checkCellReference(name, argument);
        return;
    case ArgumentRole::Source:
        readReference(name, argument);
        return;
    case ArgumentRole::Target:
        storeTarget(name, argument);
        return;
    case ArgumentRole::CellList:
        // A cell list is split on commas without trimming, so each address must match exactly.
        for (const QString &address : argument.split(u','))
            checkCellReference(name, address);
        return;
    case ArgumentRole::Template:
        for (const QString &reference : bracketReferences(argument))
            readReference(name, reference);
        return;
    case ArgumentRole::ReferenceItems:
        // A temporary copy loses its quotes, and the argument itself is left untouched.
        for (const QString &item : splitDelimited(QString(argument).remove(u'"')))
            readReference(name, item);
        return;
    case ArgumentRole::KeySequence:
        // Only the heads of the ':'-separated sequence are references: key heads are read and data
        // heads are written.
        for (const QString &head : sequenceHeads(argument, u':'))
            readReference(name, head);
        return;
    case ArgumentRole::DataSequence:
        for (const QString &head : sequenceHeads(argument, u':'))
            storeTarget(name, head);
        return;
    case ArgumentRole::Screen:
        // A screen must equal one of the header.txt ids collected in screenIds.
        if (!m_context.screenIds.contains(argument))
            error(QStringLiteral("%1: screen '%2' is not in header.txt").arg(name, argument));
        return;
    case ArgumentRole::ExtraSet:
        m_context.extrasSet.insert(argument);
        return;
    case ArgumentRole::ExtraRead:
        readExtra(argument);
        return;
    case ArgumentRole::PictureTarget:
        checkPictureTarget(name, argument);
        return;
    case ArgumentRole::PictureSource:
    case ArgumentRole::PdfSource:
        // The source word and its kind stay in the LineCheck for the MediaPath argument that
        // follows.
        m_sourceWord = argument;
        m_source =
            role == ArgumentRole::PictureSource ? pictureSource(argument) : pdfSource(argument);
        // A source that yields no file is an error, and the message lists the accepted source
        // words.
        if (m_source == MediaSource::None)
            error(
                QStringLiteral("%1: source '%2' gives no file (empty or sd in any case, url%3)")
                    .arg(name, argument,
                         role == ArgumentRole::PictureSource ? QStringLiteral(", c") : QString()));
        return;
    case ArgumentRole::MediaPath:
        checkMediaFile(name, argument);
        return;
    case ArgumentRole::PhotoId:
        checkPhotoId(name, argument);
        return;
    }
}

// "full" opens the viewer; so does an address that names no cell, which is more often a slip.
void LineCheck::checkPictureTarget(const QString &name, const QString &address)
{
    // An exact 'full' or a reached cell address passes; any other address still works but opens
    // the viewer, hence only a warning.
    if (address == u"full" || namesCell(m_screen, address))
        return;
    warning(QStringLiteral("%1: '%2' names no cell of screen %3: the picture opens in the viewer "
                           "(write \"full\" if that is meant)")
                .arg(name, address, m_screen.id));
}

// The file as the terminal will look for it: a path it refuses is an error, and so is a package
// file that is not there. Files of the picture folder and of the server are only known later.
void LineCheck::checkMediaFile(const QString &name, const QString &path)
{
    try {
        switch (m_source) {
        case MediaSource::SdCard: {
            // fileInFolder throws when the terminal would refuse the path, and the resolved file
            // must also exist in the package.
            const QString file =
                fileInFolder(m_context.packageRoot(), path, QStringLiteral("文書フォルダー"));
            if (!QFileInfo(file).isFile())
                error(QStringLiteral("%1: '%2' is not in the package (%3)").arg(name, path, file));
            return;
        }
        case MediaSource::Server:
            // A server file cannot be checked for presence, so only the URL and file-name rules
            // run.
            downloadFileName(serverFileUrl(QStringLiteral("http://server/vmdb/"), path));
            return;
        case MediaSource::LocalPictures:
            // Only the picture-folder path rules are applied here; whether the file exists is not
            // checked.
            fileInFolder(QStringLiteral("/picture-folder"), path, QStringLiteral("画像フォルダー"));
            return;
        case MediaSource::None:
            return;
        }
    } catch (const Error &e) {
        // Any Error from the path rules becomes an error finding that carries the terminal's
        // reason.
        error(QStringLiteral("%1: the terminal refuses '%2': %3").arg(name, path, e.message()));
    }
}

// The terminal's own rule, on the ID with its bracketed references standing for a plain value.
void LineCheck::checkPhotoId(const QString &name, const QString &photoId)
{
    QString literal = photoId;
    for (const QString &reference : bracketReferences(photoId)) {
        readReference(name, reference);
        // Each bracketed reference is read and then replaced by '0', so '[@A1]-x' is tested as
        // '0-x'.
        literal.replace(u'[' + reference + u']', QStringLiteral("0"));
    }
    // An empty refusal means the terminal accepts the ID.
    if (const QString refusal = photoIdRefusal(literal); !refusal.isEmpty())
        error(QStringLiteral("%1: the terminal refuses photo ID '%2' (%3)")
                  .arg(name, photoId, refusal));
}

} // namespace

void checkCellCommands(CheckContext &context, const ScreenCells &screen, const DefinedCell &defined)
{
    const TCellAttr &cell = defined.cell;
    // Each field gets its own LineCheck, so the media source of one line cannot carry over into
    // another, and each starts at depth 0.
    LineCheck(context, screen, defined, QStringLiteral("onClick")).checkLine(cell.onClick, 0);
    LineCheck(context, screen, defined, QStringLiteral("onLoad")).checkLine(cell.onLoad, 0);
    LineCheck(context, screen, defined, QStringLiteral("onClose")).checkLine(cell.onClose, 0);
}

} // namespace velmora::check
