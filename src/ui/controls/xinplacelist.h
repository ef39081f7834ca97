#pragma once

#include <QListWidget>

namespace velmora {

class TxComboBox;

// The drop-down list of a TxComboBox: a frameless top-level window that opens over everything
// else without taking the activation from the screen. The pointer (or finger) moving over it
// selects the row beneath; releasing copies the selected row's text into the combo box and hides
// the list. Created and owned by its combo box.
class TxInPlaceList : public QListWidget
{
    Q_OBJECT

public:
    explicit TxInPlaceList(TxComboBox *comboBox);

    TxComboBox *comboBox() const { return m_comboBox; }

    // Keys the combo box passes on while the list is open: Up/Down move the selection, Return
    // picks, Escape closes. Returns whether the key was used.
    bool ListKeyDown(QKeyEvent *event);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void selectRowAt(const QPoint &pos);
    void ListClick();

    TxComboBox *m_comboBox;
};

} // namespace velmora
