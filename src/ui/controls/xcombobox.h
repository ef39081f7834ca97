#pragma once

#include "ui/controls/controltypes.h"

#include <QTextLayout>
#include <QWidget>

#include <memory>

namespace velmora {

class TxInPlaceList;

// A list cell: a one-line text with a drop button at its right edge and its own drop-down list
// window (TxInPlaceList). In cxsDropDownList style the text is pick-only and releasing the finger
// on the text opens or closes the list; in cxsDropDown style the text is editable.
//
// A screen holds hundreds of list cells, so a cell paints its text itself, laid out as a line
// edit lays out its line, and holds no editor. Only a cell whose text can be typed makes one, a
// line edit of its own, when the worker first reaches it; the cell keeps the focus and hands keys,
// taps and the input method's events on to it.
//
// The list opens below the combo box when it fits above the bottom of the window, otherwise
// above it. While it is open the combo box passes the navigation keys to it (Up, Down, Return,
// Escape), so the screen's focus never leaves the cell. itemIndex() is the list's selected row;
// setting it never changes the text.
//
// A screen holds many list cells and few are ever opened, so the drop-down list window is made on
// first need (opening it, or asking for it); until then the cell keeps its rows and selection. The
// drop button is no widget of its own either: the combo box paints it over its right edge (flat,
// its glyph faded while disabled, sunk while held down) and takes its presses itself, so the
// button never takes the focus and a tap on it never reaches the text.
class TxComboBox : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int tag MEMBER m_tag) // the TagID of the cell it shows

public:
    static constexpr int ButtonWidth = 20;

    explicit TxComboBox(QWidget *parent = nullptr);
    ~TxComboBox() override;

    QStringList items() const;
    void setItems(const QStringList &items);
    void addItem(const QString &item);
    int itemIndex() const;
    void setItemIndex(int index);

    int dropDownCount() const { return m_dropDownCount; }
    void setDropDownCount(int count) { m_dropDownCount = count; }
    TxComboBoxStyle style() const { return m_style; }
    void setStyle(TxComboBoxStyle style);
    TAlignment hLayout() const { return m_hLayout; }
    void setHLayout(TAlignment layout);
    TxVAlignment vLayout() const { return m_vLayout; }
    void setVLayout(TxVAlignment layout);
    int margin() const { return m_margin; }
    void setMargin(int margin);
    bool ctl3D() const { return m_ctl3D; }
    void setCtl3D(bool on);

    QColor color() const;
    void setColor(const QColor &color);
    QColor fontColor() const;
    void setFontColor(const QColor &color);
    // Both at once, in one change of the palette; colours it has already are left alone.
    void setColors(const QColor &color, const QColor &fontColor);

    // Height of one line of text ("Hg" in the font), the unit of the list's rows.
    int fontHeight() const { return FontHeight; }
    QRect editRect() const { return m_editRect; }
    // The drop-down list window, made if it does not exist yet.
    TxInPlaceList *list() const;
    // Where the drop button lies, in the combo box's coordinates.
    QRect buttonRect() const;
    bool isListVisible() const;

    void DropDown(); // shows the list when hidden, hides it when shown
    void ShowList(); // positions and shows the list
    void HideList();

    void setVisible(bool visible) override;

    QString text() const;
    void setText(const QString &text);
    void clear() { setText(QString()); }
    // A pick-only cell's text cannot be typed into.
    bool isReadOnly() const { return m_style == cxsDropDownList; }
    QString selectedText() const;
    void selectAll();
    int cursorPosition() const;
    void setCursorPosition(int position);

Q_SIGNALS:
    void changed();
    void entered();
    void exited();
    void clicked();
    // Sent before the combo box handles a key; set *handled to swallow the key.
    void keyPressed(QKeyEvent *event, bool *handled);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    class TypingEditor;
    friend class TypingEditor;

    void SetEditRect();
    // The palette the text and the drop button are painted in: the window's, with the cell's own
    // colours where it has them.
    QPalette cellPalette() const;
    void paintText(QPainter &painter) const;
    const QTextLayout &textLayout() const;
    bool keepsKeyWithoutEditor(const QKeyEvent &event) const;
    TypingEditor *ensureEditor();
    void dropEditor();
    void applyEditorLook();
    void forwardToEditor(QEvent *event);
    void ButtonClick();
    void paintButton(QPainter &painter) const;
    bool pressButton(const QMouseEvent &event);
    void setButtonDown(bool down);
    void sizeRows();
    TxInPlaceList *ensureList();

    // A press began on the drop button and its release is the button's; it shows sunk while the
    // finger stays on it.
    bool m_buttonPressed = false;
    bool m_buttonDown = false;
    TxInPlaceList *FxInPlaceList = nullptr;
    // The text of a cell without an editor, laid out on first paint.
    QString m_text;
    bool m_allSelected = false;
    mutable std::unique_ptr<QTextLayout> m_layout;
    // Kept here rather than in the palette: a palette of its own costs every cell a palette
    // resolution and propagation. Invalid until set: the window's colours show.
    QColor m_color;
    QColor m_fontColor;
    QMargins m_textMargins;
    TypingEditor *m_editor = nullptr;
    // Rows and selection while there is no list window.
    QStringList m_items;
    int m_itemIndex = -1;
    int FontHeight = 0;
    TxComboBoxStyle m_style = cxsDropDown;
    TAlignment m_hLayout = taLeftJustify;
    TxVAlignment m_vLayout = cxbvCenter;
    int m_margin = 0;
    int m_dropDownCount = 8;
    bool m_ctl3D = false;
    QRect m_editRect;
    int m_tag = -1;
};

} // namespace velmora
