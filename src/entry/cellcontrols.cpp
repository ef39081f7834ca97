/*
 * Builds the widget for one entry cell and later refreshes it. createCellControl picks the control
 * kind from the cell's CellType letter, applies the definition's colours, font, margins, border
 * and text placement through the create helpers, then names, tags, places and shows the control.
 * showCellInControl later writes the cell's Data or DataFormatted into that control, casting it
 * back to the kind that createCellControl made for the same letter, so both must agree on the type
 * letters. Every colour text passes through cellColor.
 */
#include "entry/cellcontrols.h"

#include "controls/colorspeedbutton.h"
#include "controls/fontfaces.h"
#include "controls/xcheckbox.h"
#include "controls/xcombobox.h"
#include "controls/xedit.h"
#include "controls/xpanel.h"
#include "entry/cellattr.h"
#include "entry/cellstyle.h"
#include "entry/color.h"
#include "entry/entrystate.h"

#include <QScopedValueRollback>

namespace velmora {
namespace {

const QString kCellFace = QStringLiteral("Tahoma");

// Near gives left and Far gives right; Center, and any value the switch does not list, reach the
// centre return after the switch.
TAlignment horizontal(Placement p)
{
    switch (p) {
    case Placement::Near:
        return taLeftJustify;
    case Placement::Far:
        return taRightJustify;
    case Placement::Center:
        break;
    }
    return taCenter;
}

TxVAlignment vertical(Placement p)
{
    switch (p) {
    case Placement::Near:
        return cxbvTop;
    case Placement::Far:
        return cxbvBottom;
    case Placement::Center:
        break;
    }
    return cxbvCenter;
}

// Blue, and any value the switch does not list, give blue.
TxCheckBoxColor checkColor(CheckColor c)
{
    switch (c) {
    case CheckColor::Green:
        return cxbcGreen;
    case CheckColor::Red:
        return cxbcRed;
    case CheckColor::Black:
        return cxbcBlack;
    case CheckColor::Blue:
        break;
    }
    return cxbcBlue;
}

void applyFontSize(QWidget *control, int fontSize)
{
    // Starts from a 16-pixel Tahoma font and replaces its size only when cellPointSize gives a
    // positive point size, so a zero or negative result keeps 16 pixels.
    QFont font = pixelFont(kCellFace, 16);
    const int points = cellPointSize(fontSize);
    if (points > 0)
        font.setPointSize(points);
    control->setFont(font);
}

// True for every type that createCellControl does not make into a panel, button, check box or
// list, so it matches that function's final else branch.
bool isEditType(const QString &type)
{
    return type != u"S" && type != u"A" && type != u"B" && type != u"G" && type != u"X" &&
           type != u"L";
}

// The colour pair a cell shows once a value is entered: the entered pair when its two texts
// differ, otherwise the normal pair.
std::pair<QColor, QColor> enteredColors(const TCellAttr &cell, bool entered)
{
    // The test compares texts, so for an entered cell with ColorEntered "#FFFF00" and
    // FontColorEntered "#000000" the entered pair is used, while two equal texts fall back to
    // Color and FontColor even after entry.
    if (entered && cell.ColorEntered != cell.FontColorEntered)
        return {cellColor(cell.ColorEntered), cellColor(cell.FontColorEntered)};
    return {cellColor(cell.Color), cellColor(cell.FontColor)};
}

QWidget *createPanel(const TCellAttr &cell, QWidget *area, const QString &border)
{
    auto *panel = new TxPanel(area);
    QString caption = cell.DataDefault;
    // Line breaks in the default text are replaced by the two characters backslash and n before
    // the text becomes the caption.
    caption.replace(u'\n', QStringLiteral("\\n"));
    panel->setCaption(caption);
    panel->setColor(cellColor(cell.Color));
    panel->setFontColor(cellColor(cell.FontColor));
    applyFontSize(panel, cell.FontSize);
    panel->setMargin(cell.Margins);
    panel->setBorderColor(cellColor(border));
    panel->setBorderPattern(cellBorderSides(cell.RulerType));
    panel->setVLayout(vertical(cellVerticalPlacement(cell.TextArrangeVertical)));
    panel->setHLayout(
        horizontal(cellHorizontalPlacement(cell.TextArrangeHorizontal, Placement::Center)));
    return panel;
}

QWidget *createButton(const TCellAttr &cell, QWidget *area, bool toggle)
{
    auto *button = new TColorSpeedButton(area);
    button->setText(cell.DataDefault);
    button->setColor(cellColor(cell.Color));
    button->setFontColor(cellColor(cell.FontColor));
    if (toggle) {
        // The toggle button may stand all up; its state is set by the screen, not by the tap.
        button->setCheckable(true);
        // Toggle buttons ignore FontSize and keep the 16-pixel face.
        button->setFont(pixelFont(kCellFace, 16));
    } else {
        applyFontSize(button, cell.FontSize);
    }
    return button;
}

QWidget *createCheckBox(const TCellAttr &cell, QWidget *area)
{
    auto *box = new TxCheckBox(area);
    box->setColor(cellColor(cell.Color));
    // A check box takes only its background colour from the cell; the check mark's colour comes
    // from Params.
    box->setCheckColor(checkColor(cellCheckColor(cell.Params)));
    return box;
}

QWidget *createList(const TCellAttr &cell, QWidget *area)
{
    auto *list = new TxComboBox(area);
    // A list starts as a drop-down with an empty text; its items come from Params. Lists and edits
    // place text Near by default, panels Center.
    list->setStyle(cxsDropDownList);
    list->setText(QString());
    list->setItems(cellListItems(cell.Params));
    list->setColor(cellColor(cell.Color));
    list->setFontColor(cellColor(cell.FontColor));
    applyFontSize(list, cell.FontSize);
    list->setMargin(cell.Margins);
    list->setVLayout(vertical(cellVerticalPlacement(cell.TextArrangeVertical)));
    list->setHLayout(
        horizontal(cellHorizontalPlacement(cell.TextArrangeHorizontal, Placement::Near)));
    return list;
}

QWidget *createEdit(const TCellAttr &cell, QWidget *area, const QString &border)
{
    auto *edit = new TxEdit(area);
    edit->setText(cell.Data);
    edit->setColor(cellColor(cell.Color));
    edit->setFontColor(cellColor(cell.FontColor));
    applyFontSize(edit, cell.FontSize);
    edit->setMargin(cell.Margins);
    edit->setMaxLength(cell.InputMaxLength);
    // Japanese input only for free-text cells; every other cell takes keys as they are.
    const bool japanese = cell.CellType == u"J";
    edit->setAttribute(Qt::WA_InputMethodEnabled, japanese);
    edit->setInputMethodHints(japanese ? Qt::ImhNone
                                       : Qt::ImhPreferLatin | Qt::ImhNoPredictiveText);
    edit->setBorderColor(cellColor(border));
    edit->setBorderPattern(cellBorderSides(cell.RulerType));
    edit->setVLayout(vertical(cellVerticalPlacement(cell.TextArrangeVertical)));
    edit->setHLayout(
        horizontal(cellHorizontalPlacement(cell.TextArrangeHorizontal, Placement::Near)));
    return edit;
}

} // namespace

QColor cellColor(const QString &color)
{
    const TColor c = changeColor(color);
    // The colour is rebuilt from its red, green and blue parts only.
    return QColor(redOf(c), greenOf(c), blueOf(c));
}

QWidget *createCellControl(const TCellAttr &cell, QWidget *area, const QString &borderColor)
{
    // Only panels and edits draw a border, so only they read the border colour.
    QWidget *control = nullptr;
    const QString &type = cell.CellType;
    if (type == u"S" || type == u"A")
        control = createPanel(cell, area, borderColor);
    else if (type == u"B" || type == u"G")
        control = createButton(cell, area, type == u"G");
    else if (type == u"X")
        control = createCheckBox(cell, area);
    else if (type == u"L")
        control = createList(cell, area);
    else
        control = createEdit(cell, area, borderColor);
    // The object name lets the event handlers recover row and column from the control, and the tag
    // property is what controlTag reads back.
    control->setObjectName(cellControlName(cell.Row, cell.Column));
    control->setProperty("tag", cell.TagID);
    control->setGeometry(cell.X, cell.Y, cell.Width, cell.Height);
    // A child created after its parent is already visible stays hidden until show() is called.
    control->show();
    return control;
}

int controlTag(const QWidget *control)
{
    return control->property("tag").toInt();
}

void showCellInControl(QWidget *control, const TCellAttr &cell, EntryFormState &state)
{
    const QString &type = cell.CellType;
    // Any non-empty Data counts as entered.
    const bool entered = !cell.Data.isEmpty();
    if (type == u"A") {
        auto *panel = qobject_cast<TxPanel *>(control);
        panel->setCaption(cell.DataFormatted);
        const auto [background, font] = enteredColors(cell, entered);
        panel->setColor(background);
        panel->setFontColor(font);
        // Only a cell back in its normal colours loses its picture. In the entered colours the
        // picture stays, whatever kind of value was entered.
        const bool enteredLook = entered && cell.ColorEntered != cell.FontColorEntered;
        if (!enteredLook && control->parentWidget()) {
            // The picture is looked up among the direct children of the control's parent by "Temp"
            // followed by Address with every '@' removed; for Address "A@1" the name is "TempA1".
            // When findChild finds nothing it returns null, and deleting null does nothing.
            const QString name = QStringLiteral("Temp") + QString(cell.Address).remove(u'@');
            delete control->parentWidget()->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
        }
    } else if (type == u"X") {
        auto *box = qobject_cast<TxCheckBox *>(control);
        // Only the exact text "1" counts as checked; any other text, empty included, shows
        // unchecked with the normal Color.
        const bool checked = cell.Data == u"1";
        box->setChecked(checked);
        box->setColor(cellColor(checked ? cell.ColorEntered : cell.Color));
    } else if (type == u"G") {
        auto *button = qobject_cast<TColorSpeedButton *>(control);
        const bool on = cell.Data == u"1";
        button->setChecked(on);
        button->setColor(cellColor(on ? cell.ColorEntered : cell.Color));
        button->setFontColor(cellColor(on ? cell.FontColorEntered : cell.FontColor));
    } else if (type == u"L") {
        auto *list = qobject_cast<TxComboBox *>(control);
        // Off only while the program sets the list: a later pick by the worker is live.
        const QScopedValueRollback<bool> listEventsOff(state.cbChange, false);
        // indexOf gives -1 for a Data that is not among the items.
        list->setItemIndex(list->items().indexOf(cell.Data));
        list->setText(cell.Data);
        const auto [background, font] = enteredColors(cell, entered);
        list->setColor(background);
        list->setFontColor(font);
    } else if (isEditType(type)) {
        // Every edit shows the value, "M" and other letters too, so a value read back from
        // the record store or set by a command is never hidden behind an old text.
        auto *edit = qobject_cast<TxEdit *>(control);
        edit->setText(cell.DataFormatted);
        const auto [background, font] = enteredColors(cell, entered);
        edit->setColor(background);
        edit->setFontColor(font);
    }
}

} // namespace velmora
