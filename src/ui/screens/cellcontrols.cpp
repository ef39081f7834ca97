#include "ui/screens/cellcontrols.h"

#include "core/model/cellattr.h"
#include "core/model/cellgrid.h"
#include "core/model/cellstyle.h"
#include "core/model/color.h"
#include "core/model/entrystate.h"
#include "ui/controls/colorspeedbutton.h"
#include "ui/controls/fontfaces.h"
#include "ui/controls/xcheckbox.h"
#include "ui/controls/xcombobox.h"
#include "ui/controls/xedit.h"
#include "ui/controls/xpanel.h"
#include "ui/media/cellpicture.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <map>

namespace velmora {
namespace {

const QString kCellFace = QStringLiteral("Tahoma");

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

// The cell font of a definition font size. A screen uses a handful of sizes, so each font is made
// once and shared by every cell of that size.
const QFont &cellFont(int fontSize)
{
    static std::map<int, QFont> fonts;
    // Let go with the application: a font may hold font engines, which go with it.
    static const bool clearedAtExit = [] {
        qAddPostRoutine([] { fonts.clear(); });
        return true;
    }();
    Q_UNUSED(clearedAtExit);
    auto found = fonts.find(fontSize);
    if (found == fonts.end()) {
        QFont font = pixelFont(kCellFace, 16);
        const int points = cellPointSize(fontSize);
        if (points > 0)
            font.setPointSize(points);
        found = fonts.emplace(fontSize, font).first;
    }
    return found->second;
}

// Cells of the size their area carries inherit its font instead of holding one of their own.
void applyFontSize(QWidget *control, int fontSize)
{
    const QFont &font = cellFont(fontSize);
    if (control->testAttribute(Qt::WA_SetFont) || font != control->parentWidget()->font())
        control->setFont(font);
}

// Cells of these kinds take the font of their definition's size; check boxes show no text and
// toggles always stand in the area's own font.
bool takesCellFont(CellKind kind)
{
    return kind != CellKind::CheckBox && kind != CellKind::Toggle;
}

int mostCommonFontSize(const std::map<int, int> &cellsBySize)
{
    const auto most =
        std::max_element(cellsBySize.begin(), cellsBySize.end(),
                         [](const auto &a, const auto &b) { return a.second < b.second; });
    return most == cellsBySize.end() ? 0 : most->first;
}

QWidget *createPanel(const TCellAttr &cell, QWidget *area, const QString &border)
{
    auto *panel = new TxPanel(area);
    QString caption = cell.DataDefault;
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
    box->setCheckColor(checkColor(cellCheckColor(cell.Params)));
    return box;
}

QWidget *createList(const TCellAttr &cell, QWidget *area)
{
    auto *list = new TxComboBox(area);
    list->setStyle(cxsDropDownList);
    list->setText(QString());
    list->setItems(cellListItems(cell.Params));
    list->setColors(cellColor(cell.Color), cellColor(cell.FontColor));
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
    const bool japanese = cell.Kind == CellKind::FreeText;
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
    // A screen names few colours, each on many cells: each text is read once. A bad text is not
    // kept and throws every time.
    static QHash<QString, QColor> known;
    constexpr qsizetype kMostKept = 1024;
    if (const auto found = known.constFind(color); found != known.constEnd())
        return *found;
    const TColor c = changeColor(color);
    const QColor result(redOf(c), greenOf(c), blueOf(c));
    if (known.size() >= kMostKept)
        known.clear();
    known.insert(color, result);
    return result;
}

void shareCommonCellFonts(const CellGrid &grid, QWidget *header, QWidget *data)
{
    std::map<int, int> headerSizes;
    std::map<int, int> dataSizes;
    grid.forEachCell([&](const TCellAttr &cell) {
        if (takesCellFont(cell.Kind))
            ++(isHeaderCell(cell) ? headerSizes : dataSizes)[cell.FontSize];
    });
    for (const auto &[area, sizes] :
         {std::pair{header, &headerSizes}, std::pair{data, &dataSizes}}) {
        if (!sizes->empty())
            area->setFont(cellFont(mostCommonFontSize(*sizes)));
    }
}

QWidget *createCellControl(const TCellAttr &cell, QWidget *area, const QString &borderColor)
{
    // Only panels and edits draw a border, so only they read the border colour.
    QWidget *control = nullptr;
    switch (cell.Kind) {
    case CellKind::Caption:
    case CellKind::Picture:
        control = createPanel(cell, area, borderColor);
        break;
    case CellKind::Button:
    case CellKind::Toggle:
        control = createButton(cell, area, cell.Kind == CellKind::Toggle);
        break;
    case CellKind::CheckBox:
        control = createCheckBox(cell, area);
        break;
    case CellKind::List:
        control = createList(cell, area);
        break;
    default:
        control = createEdit(cell, area, borderColor);
        break;
    }
    control->setObjectName(cellControlName(cell.Row, cell.Column));
    // A declared property of every cell control: a dynamic one would give each control a
    // property list of its own.
    control->setProperty("tag", cell.TagID);
    control->setGeometry(cell.X, cell.Y, cell.Width, cell.Height);
    // A control made in an area not shown yet is shown with it; only an area already on the
    // screen needs each new control shown.
    if (area->isVisible())
        control->show();
    return control;
}

void setControlColors(QWidget *control, const ColorPair &colors)
{
    const QColor background = cellColor(colors.background);
    if (auto *box = qobject_cast<TxCheckBox *>(control)) {
        box->setColor(background);
        return;
    }
    const QColor font = cellColor(colors.font);
    if (auto *edit = qobject_cast<TxEdit *>(control)) {
        // Unchanged colours are left alone: a repaint of the edit is not free.
        if (edit->color() != background)
            edit->setColor(background);
        if (edit->fontColor() != font)
            edit->setFontColor(font);
    } else if (auto *list = qobject_cast<TxComboBox *>(control)) {
        list->setColors(background, font);
    } else if (auto *button = qobject_cast<TColorSpeedButton *>(control)) {
        button->setColor(background);
        button->setFontColor(font);
    } else if (auto *panel = qobject_cast<TxPanel *>(control)) {
        panel->setColor(background);
        panel->setFontColor(font);
    }
}

void showCellInControl(QWidget *control, const TCellAttr &cell)
{
    switch (cell.Kind) {
    case CellKind::Picture: {
        qobject_cast<TxPanel *>(control)->setCaption(cell.DataFormatted);
        setControlColors(control, valueColors(cell));
        // Only a cell back in its normal colours loses its picture, and its panel shows again.
        // In the entered colours the picture stays, whatever kind of value was entered.
        const bool enteredLook = !cell.Data.isEmpty() && cell.ColorEntered != cell.FontColorEntered;
        if (!enteredLook)
            removePictureOver(control, cell.Address);
        break;
    }
    case CellKind::CheckBox:
    case CellKind::Toggle: {
        const bool marked = cell.Data == u"1";
        if (auto *box = qobject_cast<TxCheckBox *>(control))
            box->setChecked(marked);
        else if (auto *button = qobject_cast<TColorSpeedButton *>(control))
            button->setChecked(marked);
        setControlColors(control, choiceColors(cell, marked));
        break;
    }
    case CellKind::List: {
        auto *list = qobject_cast<TxComboBox *>(control);
        list->setItemIndex(list->items().indexOf(cell.Data));
        list->setText(cell.Data);
        setControlColors(control, valueColors(cell));
        break;
    }
    case CellKind::None:
    case CellKind::Caption:
    case CellKind::Button:
        break;
    default:
        // Every edit shows the value, "M" and other letters too, so a value read back from
        // the record store or set by a command is never hidden behind an old text.
        qobject_cast<TxEdit *>(control)->setText(cell.DataFormatted);
        setControlColors(control, valueColors(cell));
        break;
    }
}

} // namespace velmora
