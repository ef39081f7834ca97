/*
 * Builds the on-screen keypad twice, once for landscape and once for portrait, as buttons on the
 * two panels the host provides. It sends key results to the target the model's state names: the
 * focused cell edit or the entry buffer panel. Character keys go through pressKey with the current
 * text, the edit's max length, the cell type and the clock, and a page-change result relabels the
 * keys instead of changing the text. KbdChangeButtonFace relabels and enables the character keys
 * of the orientation in use and skips a repeat call with the same arguments. Backspace, clear,
 * Enter and return act through the host and the current target.
 */
#include "ui/keypad/keypad.h"

#include "core/model/cellstyle.h"
#include "core/model/entrymodel.h"
#include "ui/controls/colorspeedbutton.h"
#include "ui/controls/fontfaces.h"
#include "ui/controls/xcheckbox.h"
#include "ui/controls/xcombobox.h"
#include "ui/controls/xedit.h"
#include "ui/controls/xpanel.h"

#include <QDateTime>

#include <utility>

namespace velmora {
namespace {

const QColor kKeyFace(0x22, 0x22, 0x22);
const QColor kKeyText(0x00, 0xCC, 0xFF);

struct KeyPlace {
    const char *name;
    const char *caption;
    const char *captionP;
    QRect landscape;
    QRect portrait;
};

// Width and height in pixels of an ordinary key in landscape, then in portrait; Enter, option and
// return have their own sizes in kPlaces.
constexpr int kW = 82, kH = 74, kWP = 63, kHP = 74;

// The character keys in key order (1..9, 0, sp1..sp4), then backspace, clear, Enter, option and
// return.
const KeyPlace kPlaces[] = {
    {"pb_1", "1", "1", {218, 8, kW, kH}, {202, 168, kWP, kHP}},
    {"pb_2", "2", "2", {306, 8, kW, kH}, {271, 168, kWP, kHP}},
    {"pb_3", "3", "3", {394, 8, kW, kH}, {340, 168, kWP, kHP}},
    {"pb_4", "4", "4", {482, 8, kW, kH}, {202, 88, kWP, kHP}},
    {"pb_5", "5", "5", {570, 8, kW, kH}, {271, 88, kWP, kHP}},
    {"pb_6", "6", "6", {218, 88, kW, kH}, {340, 88, kWP, kHP}},
    {"pb_7", "7", "7", {306, 88, kW, kH}, {202, 8, kWP, kHP}},
    {"pb_8", "8", "8", {394, 88, kW, kH}, {271, 8, kWP, kHP}},
    {"pb_9", "9", "9", {482, 88, kW, kH}, {340, 8, kWP, kHP}},
    {"pb_0", "0", "0", {570, 88, kW, kH}, {409, 8, kWP, kHP}},
    {"pb_sp1", "", "", {658, 8, kW, kH}, {409, 88, kWP, kHP}},
    {"pb_sp2", "", "", {658, 88, kW, kH}, {409, 168, kWP, kHP}},
    {"pb_sp3", "", "", {746, 88, kW, kH}, {478, 88, kWP, kHP}},
    {"pb_sp4", "", "", {834, 88, kW, kH}, {478, 168, kWP, kHP}},
    {"pb_bs", "←", "←", {746, 8, kW, kH}, {478, 8, kWP, kHP}},
    {"pb_clr", "Clr", "Clr", {834, 8, kW, kH}, {547, 8, kWP, kHP}},
    {"pb_ent", "Enter", "Enter", {922, 8, 170, 154}, {547, 88, 201, 154}},
    {"pb_option", "Option", "Opt", {1098, 8, 170, 74}, {616, 8, kWP, kHP}},
    {"pb_ret", "Return", "Ret", {1098, 88, 170, 74}, {685, 8, kWP, kHP}},
};

QDateTime localNow()
{
    return QDateTime::currentDateTime();
}

} // namespace

KeyPad::KeyPad(EntryModel &model, KeyPadHost &host, QObject *parent)
    : QObject(parent), m_model(model), m_host(host), m_clock(&localNow)
{}

bool KeyPad::landscape() const
{
    return m_model.state().docOrt == ScreenOrientation::Landscape;
}

void KeyPad::build()
{
    buildPad(m_host.keyPadPanel(false), false);
    buildPad(m_host.keyPadPanel(true), true);
}

TColorSpeedButton *KeyPad::makeKey(QWidget *pad, const QString &name, const QString &caption,
                                   const QRect &geometry)
{
    auto *key = new TColorSpeedButton(pad);
    key->setObjectName(name);
    key->setText(caption);
    key->setColor(kKeyFace);
    key->setFontColor(kKeyText);
    key->setFont(pixelFont(QStringLiteral("Tahoma"), 27));
    key->setGeometry(geometry);
    return key;
}

void KeyPad::buildPad(QWidget *pad, bool portrait)
{
    auto &keys = portrait ? m_keysP : m_keys;
    int index = 0;
    for (const KeyPlace &place : kPlaces) {
        const QString name =
            QString::fromLatin1(place.name) + (portrait ? QStringLiteral("P") : QString());
        TColorSpeedButton *key =
            makeKey(pad, name, QString::fromUtf8(portrait ? place.captionP : place.caption),
                    portrait ? place.portrait : place.landscape);
        // Only the first KEY_COUNT entries are stored by index and wired to pb_Click, so the order
        // of kPlaces fixes each character key's index; the remaining keys are found by name below.
        if (index < KEY_COUNT) {
            keys[size_t(index)] = key;
            connect(key, &QAbstractButton::clicked, this, [this, key] { pb_Click(key); });
        }
        ++index;
    }
    // Portrait keys carry a trailing P in their names, which key() uses to pick the panel to
    // search.
    const QString suffix = portrait ? QStringLiteral("P") : QString();
    connect(key(QStringLiteral("pb_bs") + suffix), &QAbstractButton::clicked, this,
            &KeyPad::pb_bsClick);
    connect(key(QStringLiteral("pb_clr") + suffix), &QAbstractButton::clicked, this,
            &KeyPad::pb_clrClick);
    connect(key(QStringLiteral("pb_ent") + suffix), &QAbstractButton::clicked, this,
            &KeyPad::pb_entClick);
    connect(key(QStringLiteral("pb_ret") + suffix), &QAbstractButton::clicked, this,
            &KeyPad::pb_retClick);
    // The option key is there and does nothing.
}

TColorSpeedButton *KeyPad::key(const QString &name) const
{
    // The search covers only the panel's direct children, where makeKey puts every key.
    const bool portrait = name.endsWith(u'P');
    QWidget *pad = m_host.keyPadPanel(portrait);
    return pad->findChild<TColorSpeedButton *>(name, Qt::FindDirectChildrenOnly);
}

TColorSpeedButton *KeyPad::characterKey(int index) const
{
    // Returns the key of the orientation the model reports now; index must be below KEY_COUNT.
    return (landscape() ? m_keys : m_keysP)[size_t(index)];
}

void KeyPad::KbdChangeButtonFace(const QString &CellType, const QString &Param, int spMode)
{
    // Orientation is part of the remembered state, so turning the screen relabels the other pad
    // even when the arguments repeat.
    ShownFaces shown{CellType, Param, spMode, landscape()};
    if (shown == m_shownFaces)
        return;
    m_shownFaces = std::move(shown);
    const KeyFaces faces = keyFaces(CellType, Param, spMode);
    for (int i = 0; i < KEY_COUNT; ++i) {
        TColorSpeedButton *button = characterKey(i);
        button->setText(faces[size_t(i)].caption);
        button->setEnabled(faces[size_t(i)].enabled);
    }
}

QString KeyPad::targetText() const
{
    // In Cell mode with no focused edit the text is empty; every other input position reads the
    // entry buffer panel's caption.
    if (m_model.state().inpPos == KeyTarget::Cell) {
        if (TxEdit *edit = m_host.focusedCellEdit())
            return edit->text();
        return QString();
    }
    return m_host.entryBufferPanel()->caption();
}

void KeyPad::setTargetText(const QString &text)
{
    if (m_model.state().inpPos == KeyTarget::Cell) {
        if (TxEdit *edit = m_host.focusedCellEdit()) {
            edit->setText(text);
            // Puts the caret after the new text; on a cell that is not being edited, TxEdit
            // ignores the move.
            edit->moveCursor(QTextCursor::End);
        }
        return;
    }
    m_host.entryBufferPanel()->setCaption(text);
}

void KeyPad::pb_Click(TColorSpeedButton *key)
{
    TxEdit *edit = m_host.focusedCellEdit();
    if (!edit)
        return;
    int row = 0, column = 0;
    // Row and column stay 0 if cellFromControlName does not set them; the cell at that grid
    // position supplies the type passed to pressKey.
    cellFromControlName(edit->objectName(), &row, &column);
    const QString &type = m_model.grid().at(row, column).CellType;
    // The pressed key is identified by its current caption, so after relabelling the same button
    // types something else.
    const KeyPress press = pressKey(key->text(), targetText(), edit->maxLength(), type, m_clock());
    if (press.pageChange)
        KbdChangeButtonFace(QStringLiteral("C"), QString(), press.page);
    else
        setTargetText(press.text);
}

void KeyPad::pb_bsClick()
{
    // Backspace does nothing without a focused cell edit, even when the entry buffer is the
    // target; chop(1) on empty text leaves it empty.
    if (!m_host.focusedCellEdit())
        return;
    QString text = targetText();
    text.chop(1);
    setTargetText(text);
}

void KeyPad::pb_clrClick()
{
    // Clearing also needs the host's consent for the focused cell, and it empties whichever target
    // is current.
    if (m_host.focusedCellEdit() && m_host.mayClearFocusedCell())
        setTargetText(QString());
}

void KeyPad::pb_entClick()
{
    // Enter only asks the host to commit the focused cell; the keypad changes no text itself.
    m_host.commitFocusedCell();
}

void KeyPad::pb_retClick()
{
    m_host.askToLeave();
}

} // namespace velmora
