// Entry screen (Tvelmora02Frm).
#pragma once

#include "core/entry/entrydocument.h"
#include "core/screen/screenport.h"
#include "core/terminal/terminalparts.h"
#include "ui/keypad/keypad.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>

class QLabel;
class QScrollArea;

namespace velmora {

class CellEvents;
class CellInput;
class CommandRunner;
class RecordStore;
class TCameraCaptureFrm;
class TColorSpeedButton;
class TDrawNoteKFrm;
class TDrawChart01Frm;
class TxComboBox;
class TxPanel;
class WantedSizeKeeper;

// The entry screen: the view of one EntryDocument (which owns the model, the record store, the
// command runner and the input cycle). It holds a fixed frame (top bar with the document name,
// keyboard button and screen list; the header area sH; the data area sV; the landscape and portrait
// keypad panels; the lock panel) and one control per cell of the shown screen, built from the
// screen definition each time the form is shown. Results: 3 back to the lists, 4 open the document
// again on the screen in switchedScreen().
class Tvelmora02Frm : public QDialog, public ScreenPort, private KeyPadHost
{
    Q_OBJECT

public:
    static constexpr int TopBarHeight = 41;
    static constexpr int KeyPadHeight = 170;
    static constexpr int KeyPadHeightP = 250;
    static constexpr int ResultBackToLists = 3;
    static constexpr int ResultSwitchScreen = 4;

    // `dialogs` may be null: message boxes centred on the screen are used then. `loadingScreen` is
    // closed when the form goes.
    explicit Tvelmora02Frm(const TerminalParts &terminal, Dialogs *dialogs = nullptr,
                           QWidget *loadingScreen = nullptr, QWidget *parent = nullptr);
    ~Tvelmora02Frm() override;

    EntryDocument &document() { return *m_document; }
    EntryModel &model() { return m_document->model(); }
    const EntryModel &model() const { return m_document->model(); }
    RecordStore &records() { return m_document->records(); }
    CommandRunner &runner() { return m_document->runner(); }

    // Filled by the selection screen before FormShow.
    void setDocumentName(const QString &name);
    TxComboBox *scrnList() const { return m_scrnList; }
    TxComboBox *scrnIDList() const { return m_scrnIDList; }

    // Opens the document's screen and builds it from its definition: the document reads the
    // configuration, the record table and the definition; the screen selects its entry in the
    // screen list, sets window size and orientation, makes the cells' controls, and lets the
    // document run its on-load lines and focus the start cell. Throws velmora::Error (naming
    // file, line and field of a bad definition). The form state's GrpID, DocID and ScrnID name
    // the screen when no reference is given.
    void FormShow(const DocumentRef &document);
    void FormShow();

    void KeyPadShow(bool flg);
    void KeyBoardBtnClick();

    // Locks the screen after a held approval: both cell areas disabled, the lock panel shown
    // until its unlock button is tapped.
    void LockScreen();

    // Ends the locked state: both areas enabled again, the checked cell focused and, when it is
    // an edit, committed again.
    void UnLockbtnClick();
    // The leave question (the document name, the keypad's Return key, Escape).
    void docNameClick();

    KeyPad &keyPad() { return *m_keys; }
    CellInput &cellInput() { return m_document->input(); }
    CellEvents &cellEvents() { return *m_events; }

    // The screen a "changescreen" asked for, when the form ended with result 4. A switch asked
    // for by an on-load line ends the form before it is shown: result() is 4 after FormShow and
    // the form is not to be shown.
    QString switchedScreen() const { return m_switchedScreen; }

    // The control of a cell, or null.
    QWidget *cellControl(int row, int column) const;

    // Pieces of the frame, for the input handlers and for tests.
    QScrollArea *sH() const { return m_sH; }
    QScrollArea *sV() const { return m_sV; }
    QWidget *l_keyPad() const { return m_keyPad; }
    QWidget *l_keyPadP() const { return m_keyPadP; }
    TxPanel *KbdDesc() const { return m_kbdDesc; }
    TxPanel *KbdData() const { return m_kbdData; }
    TxPanel *KbdDescP() const { return m_kbdDescP; }
    QWidget *LockPanel() const { return m_lockPanel; }
    TColorSpeedButton *UnLockbtn() const { return m_unLockBtn; }
    // The description and buffer panels of the keypad that matches the orientation.
    TxPanel *kbdDescPanel() const;
    TxPanel *kbdDataPanel() const;
    TColorSpeedButton *KeyBoardBtn() const { return m_keyBoardBtn; }
    QLabel *docName() const { return m_docName; }
    int scrollRange() const { return m_scrollRange; }

    // ScreenPort
    Dialogs &dialogs() override { return *m_dialogs; }
    void cellValueChanged(int row, int column, ValueView view) override;
    void showEditText(int row, int column, const QString &text) override;
    void setCellChecked(int row, int column, bool checked) override;
    void setCellColors(int row, int column, const ColorPair &colors) override;
    void flashCell(int row, int column, const ColorPair &flash, const ColorPair &after) override;
    void setListItems(int row, int column, const QStringList &items) override;
    void focusCell(int row, int column) override;
    void showKeyPad(bool show) override { KeyPadShow(show); }
    void showKeyFaces(const QString &cellType, const QString &params, int page) override;
    void showDescription(const QString &text) override;
    void showEntryBuffer(const QString &text) override;
    void switchToScreen(const QString &scrnID) override;
    void leaveScreen() override;
    void setScreenListEnabled(bool enabled) override;
    void lockScreen() override { LockScreen(); }
    void showCellPicture(int row, int column, const QString &file) override;
    void openInViewer(const QString &file) override;
    void showChart(const ChartInput &chart) override;
    bool takePhoto(const QString &file) override;
    bool drawNote(const QString &file, const QString &startPicture, const QString &mode) override;

    // How the screen opens a file in the desktop's viewer and runs the chart, camera and note
    // windows (returning the window's result); tests put their own here so that nothing starts
    // outside the test and no window waits for a person.
    std::function<bool(const QUrl &)> openUrl;
    std::function<void(TDrawChart01Frm &)> runChartWindow;
    std::function<int(TCameraCaptureFrm &)> runCameraWindow;
    std::function<int(TDrawNoteKFrm &)> runNoteWindow;

    // How long a tapped button shows its focused colours.
    int flashMilliseconds = 100;
    // The screen closes only through the leave question (result 3) or a screen switch (result
    // 4): a close asked by the window system goes through the question.
    void reject() override;

Q_SIGNALS:
    // The document-name label was tapped.
    void docNameClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildFrame();
    void buildKeyPads();
    void layoutFrame();
    void selectShownScreen();
    void buildControls(const QString &headerBorder, const QString &dataBorder);
    void scrnListChange();

    // KeyPadHost
    QWidget *keyPadPanel(bool portrait) const override;
    TxPanel *entryBufferPanel() const override { return kbdDataPanel(); }
    // The cell whose control has the focus; false when the focus is on no cell.
    bool focusedCell(CellPlace *place) const;
    TxEdit *focusedCellEdit() const override;
    void commitFocusedCell() override;
    bool mayClearFocusedCell() override;
    void askToLeave() override { docNameClick(); }
    void turnBackToLandscape();
    // Turns the display the way the document needs. Throws velmora::Error when it is refused, or
    // when the display cannot turn and does not stand that way already.
    void turnForDocument(bool portrait);
    bool switchRequested() const { return result() == ResultSwitchScreen; }

    TerminalParts m_terminal;
    std::unique_ptr<Dialogs> m_ownDialogs;
    Dialogs *m_dialogs;
    QPointer<QWidget> m_loadingScreen;
    std::unique_ptr<EntryDocument> m_document;
    QHash<quint32, QWidget *> m_controls; // by row * 1000 + column

    QScrollArea *m_sT = nullptr;
    QLabel *m_docName = nullptr;
    TColorSpeedButton *m_keyBoardBtn = nullptr;
    QWidget *m_sTPanel = nullptr;
    TxComboBox *m_scrnList = nullptr;
    TxComboBox *m_scrnIDList = nullptr;
    QScrollArea *m_sH = nullptr;
    QScrollArea *m_sV = nullptr;
    QWidget *m_keyPad = nullptr;
    QWidget *m_keyPadP = nullptr;
    TxPanel *m_kbdDesc = nullptr;
    TxPanel *m_kbdData = nullptr;
    TxPanel *m_kbdDescP = nullptr;
    TxPanel *m_kbdDataP = nullptr;
    QWidget *m_lockPanel = nullptr;
    TColorSpeedButton *m_unLockBtn = nullptr;
    KeyPad *m_keys = nullptr;
    CellEvents *m_events = nullptr;
    WantedSizeKeeper *m_sizeKeeper = nullptr;

    int m_headerHeight = 0;
    int m_scrollRange = 0;
    bool m_built = false;
    QString m_switchedScreen;
    QString m_camera = QStringLiteral("0"); // the CAMERA setting, read when the form is shown
};

} // namespace velmora
