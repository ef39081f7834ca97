/*
 * Holds the language's command table as one vector, which is built on first use and never changed
 * afterwards, and finds a signature by its exact name. Each entry gives the name, the smallest and
 * largest argument count, whether the whole parameter text is passed as one argument, and the
 * roles of the leading arguments. The registry takes its counts from here.
 */
#include "core/commands/commandsignatures.h"

#include <algorithm>

namespace velmora {
namespace {

using enum ArgumentRole;

std::vector<CommandSignature> buildSignatures()
{
    // For example, "average" takes 4 to 5 arguments, so dispatch pads its arguments to 5.
    // "showchart" names no roles, so all its arguments count as Text. "if" and "ifstr" receive
    // their parameter text uncut.
    return {
        {QStringLiteral("setkey"), 1, 1, false, {CellList}},
        {QStringLiteral("sync"), 1, 1, false, {}},
        {QStringLiteral("settext"), 2, 2, false, {Cell, Text}},
        {QStringLiteral("calc"), 3, 4, false, {Target, Template}},
        {QStringLiteral("sum"), 3, 4, false, {Target}},
        {QStringLiteral("average"), 4, 5, false, {Target}},
        {QStringLiteral("docalc"), 1, 1, false, {}},
        {QStringLiteral("changescreen"), 1, 1, false, {Screen}},
        {QStringLiteral("screenlist"), 1, 1, false, {}},
        {QStringLiteral("read"), 0, 0, false, {}},
        {QStringLiteral("clear"), 0, 0, false, {}},
        {QStringLiteral("execphp"), 3, 4, false, {Text, KeySequence, Text, DataSequence}},
        {QStringLiteral("da.execphp"), 3, 3, false, {}},
        {QStringLiteral("putextra"), 2, 2, false, {ExtraSet, Source}},
        {QStringLiteral("getextra"), 3, 3, false, {ExtraRead, Target}},
        {QStringLiteral("drawimage"), 3, 3, false, {PictureTarget, PictureSource, MediaPath}},
        {QStringLiteral("showpdf"), 2, 2, false, {PdfSource, MediaPath}},
        {QStringLiteral("checkdatarange"), 2, 4, false, {Cell}},
        {QStringLiteral("if"), 1, 1, true, {}},
        {QStringLiteral("ifstr"), 1, 1, true, {}},
        {QStringLiteral("comp"), 3, 3, false, {Text, ReferenceItems, ReferenceItems}},
        {QStringLiteral("trim"), 3, 3, false, {Source, Target}},
        {QStringLiteral("str"), 3, 4, false, {Target, Template}},
        {QStringLiteral("showchart"), 6, 11, false, {}},
        {QStringLiteral("camerapreview"), 2, 2, false, {PhotoCell, PhotoId}},
        {QStringLiteral("drawnote"), 3, 3, false, {PhotoCell, Text, PhotoId}},
    };
}

} // namespace

const std::vector<CommandSignature> &commandSignatures()
{
    // The vector is never changed after this, so the pointers that findCommandSignature returns
    // stay valid for the rest of the program.
    static const std::vector<CommandSignature> signatures = buildSignatures();
    return signatures;
}

const CommandSignature *findCommandSignature(const QString &lowerName)
{
    const auto &signatures = commandSignatures();
    // A linear scan with exact comparison, so "Calc" finds nothing. Callers pass lower-case names,
    // as lowerCommandName produces them.
    const auto it = std::find_if(signatures.begin(), signatures.end(),
                                 [&](const CommandSignature &s) { return s.name == lowerName; });
    return it == signatures.end() ? nullptr : &*it;
}

} // namespace velmora
