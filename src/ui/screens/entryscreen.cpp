/*
 * Shows one EntryDocument as a touch entry screen. The constructor builds a fixed frame: top bar,
 * header area sH, data area sV, two keypads and the lock panel. FormShow then rereads the
 * configuration, opens the document, turns the display, makes one control per cell (kept in
 * m_controls by row and column), lays everything out, runs the on-load lines and focuses the start
 * cell. The document then drives the screen through the ScreenPort methods, which find controls by
 * row and column. The screen ends only through done(): result 3 leaves, result 4 switches screens,
 * and m_built together with that result decides whether the destructor runs the on-close lines.
 */
#include "ui/screens/entryscreen.h"

#include "core/commands/commandrunner.h"
#include "core/commands/screencommands.h"
#include "core/common/error.h"
#include "core/config/terminalconfig.h"
#include "core/exchange/httpclient.h"
#include "core/input/cellinput.h"
#include "core/model/cellstyle.h"
#include "core/records/recordstore.h"
#include "ui/controls/colorspeedbutton.h"
#include "ui/controls/fontfaces.h"
#include "ui/controls/xcheckbox.h"
#include "ui/controls/xcombobox.h"
#include "ui/controls/xedit.h"
#include "ui/controls/xpanel.h"
#include "ui/keypad/keypad.h"
#include "ui/media/camerawindow.h"
#include "ui/media/cellpicture.h"
#include "ui/media/chartwindow.h"
#include "ui/media/notewindow.h"
#include "ui/screens/cellcontrols.h"
#include "ui/screens/cellevents.h"
#include "ui/screens/dialogs.h"
#include "ui/screens/loadingscreen.h"
#include "ui/screens/primarydisplay.h"
#include "ui/screens/wantedsizekeeper.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

#include <cmath>

namespace velmora {
namespace {

// Width of the panel at the top bar's right edge that holds the screen list (a 297-pixel list
// inset by 4).
constexpr int kSTPanelWidth = 306;
constexpr int kProgressStep = 100; // cells between two paints of the loading screen's progress
// Size of the lock panel; the unlock button inside it is inset 4 pixels on every side.
constexpr int kLockPanelWidth = 237;
constexpr int kLockPanelHeight = 50;
const QColor kKeyPanelText(0x00, 0xCC, 0xFF);
const QColor kKeyPanelBack(0x11, 0x11, 0x11);
// %1 takes the orientation the document needs; kTurnRefused also takes the display's error message
// as %2.
const QString kCannotTurn =
    QStringLiteral("この文書には%1の画面が必要ですが、この端末の画面は向きを変えられません。");
const QString kTurnRefused =
    QStringLiteral("この文書には%1の画面が必要ですが、画面の向きを変えられませんでした。\n\n%2");

quint32 controlKey(int row, int column)
{
    // Example: row 3, column 12 gives 3012. Keys stay distinct only while columns stay below 1000.
    return quint32(row) * 1000u + quint32(column);
}

QScrollArea *makeArea(QWidget *parent, const QString &name)
{
    auto *area = new QScrollArea(parent);
    area->setObjectName(name);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(area);
    content->setObjectName(name + QStringLiteral("Content"));
    content->setFont(pixelFont(QStringLiteral("Tahoma"), 16));
    area->setWidget(content);
    // Not resizable: the content keeps the size layoutFrame gives it, and the area scrolls over
    // it.
    area->setWidgetResizable(false);
    return area;
}

TxPanel *makeKeyPanel(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *panel = new TxPanel(parent);
    panel->setObjectName(name);
    panel->setGeometry(geometry);
    panel->setColor(kKeyPanelBack);
    panel->setFontColor(kKeyPanelText);
    panel->setFont(pixelFont(QStringLiteral("Tahoma"), 24));
    panel->setBorderPattern(0);
    panel->setMargin(4);
    return panel;
}

QWidget *makeKeyPad(QWidget *parent, const QString &name)
{
    auto *pad = new QWidget(parent);
    pad->setObjectName(name);
    pad->setAutoFillBackground(true);
    QPalette p = pad->palette();
    p.setColor(QPalette::Window, Qt::black);
    pad->setPalette(p);
    return pad;
}

// Half of a width, rounded to the nearest integer with halves going to the even neighbour.
int halfToEven(int width)
{
    // Example: 1274 gives 637; 53 gives 26.5, which goes to 26; 55 gives 27.5, which goes to 28.
    return int(std::nearbyint(width / 2.0));
}

} // namespace

Tvelmora02Frm::Tvelmora02Frm(const TerminalParts &terminal, Dialogs *dialogs,
                             QWidget *loadingScreen, QWidget *parent)
    : QDialog(parent), m_terminal(terminal), m_dialogs(dialogs), m_loadingScreen(loadingScreen)
{
    // With no dialogs given, the form owns message boxes parented and centred on itself.
    if (!m_dialogs) {
        m_ownDialogs = std::make_unique<MessageBoxDialogs>(this);
        m_dialogs = m_ownDialogs.get();
    }
    setObjectName(QStringLiteral("velmora02Frm"));
    setWindowTitle(QStringLiteral("VELMORA"));
    setWindowFlag(Qt::FramelessWindowHint);
    // FormCreate: every cell starts from its start values (the document is new).
    m_document =
        std::make_unique<EntryDocument>(terminal.session, terminal.db, terminal.http, *this);
    openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    runChartWindow = [](TDrawChart01Frm &window) { window.exec(); };
    runCameraWindow = [](TCameraCaptureFrm &window) { return window.exec(); };
    runNoteWindow = [](TDrawNoteKFrm &window) { return window.exec(); };
    // m_document must exist before buildFrame, because buildKeyPads hands model() to the KeyPad.
    m_sizeKeeper = new WantedSizeKeeper(this);
    m_events = new CellEvents(m_document->input(), this);
    buildFrame();
    connect(this, &Tvelmora02Frm::docNameClicked, this, &Tvelmora02Frm::docNameClick);
    // A list's exited signal closes its own drop-down.
    for (TxComboBox *list : {m_scrnList, m_scrnIDList})
        connect(list, &TxComboBox::exited, list, &TxComboBox::HideList);
    // Comes after buildFrame, because layoutFrame, run from resizeEvent, uses every frame member.
    resize(1274, 739);
}

Tvelmora02Frm::~Tvelmora02Frm()
{
    // FormDestroy: the on-close lines, the display back to landscape, the loading screen away.
    // A screen switch has run the on-close lines already.
    if (m_built && !switchRequested())
        m_document->runOnClose();
    // No cell handler may run while the controls go.
    delete m_events;
    // With m_events null, reject() does nothing for the rest of the teardown.
    m_events = nullptr;
    // Errors from turning the display are shown, never thrown out of the destructor.
    turnBackToLandscape();
    // The QPointer is null when the loading screen has already been deleted, so it is skipped
    // then.
    if (m_loadingScreen)
        m_loadingScreen->close();
}

void Tvelmora02Frm::buildFrame()
{
    m_sT = new QScrollArea(this);
    m_sT->setObjectName(QStringLiteral("sT"));
    m_sT->setFrameShape(QFrame::NoFrame);
    m_sT->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_sT->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *top = new QWidget(m_sT);
    top->setAutoFillBackground(true);
    QPalette p = top->palette();
    p.setColor(QPalette::Window, QColor(0x3A, 0x6E, 0xA5)); // the desktop's background colour
    top->setPalette(p);
    m_sT->setWidget(top);
    // Resizable, so the coloured background always fills the top bar.
    m_sT->setWidgetResizable(true);

    m_docName = new QLabel(QStringLiteral("文書名"), top);
    m_docName->setObjectName(QStringLiteral("docName"));
    m_docName->setFont(pixelFont(QStringLiteral("Tahoma"), 21));
    QPalette lp = m_docName->palette();
    lp.setColor(QPalette::WindowText, Qt::white);
    m_docName->setPalette(lp);
    m_docName->move(16, 10);
    // A QLabel has no click signal: the filter turns a mouse release on it into docNameClicked.
    m_docName->installEventFilter(this);

    m_keyBoardBtn = new TColorSpeedButton(top);
    m_keyBoardBtn->setObjectName(QStringLiteral("KeyBoardBtn"));
    m_keyBoardBtn->setText(QStringLiteral("⌨"));
    m_keyBoardBtn->setColor(QColor(0x22, 0x22, 0x22));
    m_keyBoardBtn->setFontColor(kKeyPanelText);
    // x = 0 holds only until FormShow centres the button on the form's width.
    m_keyBoardBtn->setGeometry(0, 8, 52, 25);
    connect(m_keyBoardBtn, &QAbstractButton::clicked, this, &Tvelmora02Frm::KeyBoardBtnClick);

    m_sTPanel = new QWidget(top);
    m_sTPanel->setObjectName(QStringLiteral("sTPanel"));
    m_scrnList = new TxComboBox(m_sTPanel);
    m_scrnList->setObjectName(QStringLiteral("scrnList"));
    m_scrnList->setStyle(cxsDropDownList);
    m_scrnList->setFont(pixelFont(QStringLiteral("Tahoma"), 21));
    m_scrnList->setGeometry(4, 2, 297, 35);
    m_scrnIDList = new TxComboBox(m_sTPanel);
    m_scrnIDList->setObjectName(QStringLiteral("scrnIDList"));
    // Hidden list of screen IDs at the same positions as the names in m_scrnList;
    // selectShownScreen and scrnListChange use one index for both.
    m_scrnIDList->setVisible(false);

    m_sH = makeArea(this, QStringLiteral("sH"));
    m_sH->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_sV = makeArea(this, QStringLiteral("sV"));
    buildKeyPads();

    m_lockPanel = new QWidget(this);
    m_lockPanel->setObjectName(QStringLiteral("LockPanel"));
    m_lockPanel->resize(kLockPanelWidth, kLockPanelHeight);
    m_lockPanel->setAutoFillBackground(true);
    // Hidden until LockScreen; FormShow places it at the right edge below the top bar.
    m_lockPanel->hide();
    m_unLockBtn = new TColorSpeedButton(m_lockPanel);
    m_unLockBtn->setObjectName(QStringLiteral("UnLockbtn"));
    m_unLockBtn->setText(QStringLiteral("ロック解除"));
    m_unLockBtn->setColor(QColor(0x22, 0x22, 0x22));
    m_unLockBtn->setFontColor(kKeyPanelText);
    m_unLockBtn->setFont(pixelFont(QStringLiteral("Tahoma"), 21));
    m_unLockBtn->setGeometry(4, 4, kLockPanelWidth - 8, kLockPanelHeight - 8);
    connect(m_unLockBtn, &QAbstractButton::clicked, this, &Tvelmora02Frm::UnLockbtnClick);
}

void Tvelmora02Frm::buildKeyPads()
{
    m_keyPad = makeKeyPad(this, QStringLiteral("l_keyPad"));
    m_kbdDesc = makeKeyPanel(m_keyPad, QStringLiteral("KbdDesc"), QRect(8, 8, 204, 81));
    m_kbdData = makeKeyPanel(m_keyPad, QStringLiteral("KbdData"), QRect(8, 80, 204, 81));
    m_keyPadP = makeKeyPad(this, QStringLiteral("l_keyPadP"));
    m_kbdDescP = makeKeyPanel(m_keyPadP, QStringLiteral("KbdDescP"), QRect(8, 8, 188, 122));
    m_kbdDataP = makeKeyPanel(m_keyPadP, QStringLiteral("KbdDataP"), QRect(8, 120, 188, 121));
    // Starts hidden; KeyPadShow later shows at most one pad, chosen by the document's orientation.
    m_keyPadP->hide();
    m_keys = new KeyPad(model(), *this, this);
    m_keys->build();
}

void Tvelmora02Frm::layoutFrame()
{
    const int w = width();
    const int h = height();
    m_sT->setGeometry(0, 0, w, TopBarHeight);
    m_sTPanel->setGeometry(w - kSTPanelWidth, 0, kSTPanelWidth, TopBarHeight);
    m_sH->setGeometry(0, TopBarHeight, w, m_headerHeight);
    m_sH->widget()->resize(w, m_headerHeight);
    // The header and data areas are stacked under the top bar. Example: height 739 and header 120
    // leave 739-41-120 = 578 for the data area, or 0 when the header overflows.
    const int dataHeight = std::max(0, h - TopBarHeight - m_headerHeight);
    m_sV->setGeometry(0, TopBarHeight + m_headerHeight, w, dataHeight);
    // The "D" cells decide how far the area scrolls; cells of other rows are placed in it as
    // well and must stay visible where they fall, so the content is never lower than the area.
    m_sV->widget()->resize(w - m_sV->verticalScrollBar()->sizeHint().width(),
                           std::max(m_scrollRange, dataHeight));
    // The keypads are anchored to the bottom and overlap the data area. Raising them puts them
    // over sV, and the lock panel is raised last so it stays on top of them.
    m_keyPad->setGeometry(0, h - KeyPadHeight, w, KeyPadHeight);
    m_keyPadP->setGeometry(0, h - KeyPadHeightP, w, KeyPadHeightP);
    m_keyPad->raise();
    m_keyPadP->raise();
    m_lockPanel->raise();
}

void Tvelmora02Frm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layoutFrame();
}

bool Tvelmora02Frm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_docName && event->type() == QEvent::MouseButtonRelease)
        Q_EMIT docNameClicked();
    // The release is still passed on, so the label behaves as before.
    return QDialog::eventFilter(watched, event);
}

void Tvelmora02Frm::keyPressEvent(QKeyEvent *event)
{
    // Escape that no cell took would reject the dialog: the screen is left only through its
    // question or a switch.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tvelmora02Frm::reject()
{
    // m_events is null only while the destructor runs; at any other time a close request asks the
    // leave question.
    if (m_events)
        docNameClick();
}

void Tvelmora02Frm::setDocumentName(const QString &name)
{
    m_docName->setText(name);
    m_docName->adjustSize();
}

void Tvelmora02Frm::selectShownScreen()
{
    const int position =
        int(std::max<qsizetype>(0, m_scrnIDList->items().indexOf(model().state().ScrnID)));
    m_scrnList->setItemIndex(position);
    m_scrnList->setText(m_scrnList->items().value(position));
}

void Tvelmora02Frm::turnBackToLandscape()
{
    try {
        // DMDO_DEFAULT is the landscape position; this is used when the form goes.
        ScreenRotation::ChangeOrientation(ScreenRotation::DMDO_DEFAULT);
    } catch (const Error &e) {
        // Shown, not thrown, because this runs from the destructor.
        m_dialogs->showError(e.message());
    }
}

void Tvelmora02Frm::turnForDocument(bool portrait)
{
    const QString wanted = portrait ? QStringLiteral("縦向き") : QStringLiteral("横向き");
    bool turned = false;
    try {
        turned = ScreenRotation::ChangeOrientation(portrait ? ScreenRotation::DMDO_90
                                                            : ScreenRotation::DMDO_DEFAULT);
    } catch (const Error &e) {
        // A refusal is rethrown naming the orientation the document wanted.
        throw Error(kTurnRefused.arg(wanted, e.message()));
    }
    // A display that cannot turn is usable only when it stands the way the document needs;
    // otherwise part of the form, keypad included, would lie off the screen.
    const QSize display = m_sizeKeeper->displaySize();
    // Example: a portrait document on a display of 800×480 that did not turn: 480>800 is false,
    // which differs from true, so the document cannot be shown.
    if (!turned && (display.height() > display.width()) != portrait)
        throw Error(kCannotTurn.arg(wanted));
}

void Tvelmora02Frm::FormShow()
{
    const EntryFormState &state = model().state();
    FormShow({state.GrpID, state.DocID, state.ScrnID});
}

void Tvelmora02Frm::FormShow(const DocumentRef &document)
{
    // Read afresh: the settings screen may have changed the file since the program started.
    const TerminalConfig config = TerminalConfig::read(m_terminal.config.iniPath);
    // The timeout is set in seconds and converted to milliseconds; the answer limit keeps the
    // HttpOptions default.
    m_terminal.http.setOptions(
        {config.httpTimeoutSeconds * 1000, HttpOptions{}.maxAnswerBytes, config.HTTPSCAFILE});
    m_camera = config.CAMERA;
    const ScreenLayout layout = m_document->open(config, document);
    selectShownScreen();
    // Only a pick by the worker switches screens, not the selection shown above.
    connect(m_scrnList, &TxComboBox::changed, this, &Tvelmora02Frm::scrnListChange,
            Qt::UniqueConnection);
    EntryFormState &state = model().state();
    // The display is noted before any turn; the size wanted for the document is recorded only
    // after it.
    m_sizeKeeper->noteDisplay();
    // Window size and orientation change only when the definition has a header; otherwise the form
    // keeps its size.
    if (layout.headerFound) {
        turnForDocument(layout.portrait);
        m_sizeKeeper->recordDisplay(state.FOWidth, state.FOHeight);
        resize(state.FOWidth, state.FOHeight);
    }
    m_headerHeight = layout.headerHeight;
    m_scrollRange = layout.scrollRange;
    buildControls(layout.headerBorderColor, layout.dataBorderColor);
    layoutFrame();
    // Set before the on-load lines run, so the destructor runs the on-close lines even when
    // on-load ends early.
    m_built = true;
    m_document->runOnLoad();
    if (switchRequested())
        return; // an on-load line switched screens: this one is never shown
    m_lockPanel->move(width() - kLockPanelWidth, TopBarHeight);
    // Centres the keyboard button. Example: width 1274 gives 637, and a 52-wide button gives 26,
    // so x = 611.
    m_keyBoardBtn->move(halfToEven(width()) - halfToEven(m_keyBoardBtn->width()), 8);
    KeyPadShow(state.keyPadAtStart);
    for (TxPanel *panel : {m_kbdDesc, m_kbdData, m_kbdDescP, m_kbdDataP})
        panel->setCaption(QString());
    m_document->focusStartCell();
}

void Tvelmora02Frm::buildControls(const QString &headerBorder, const QString &dataBorder)
{
    QWidget *header = m_sH->widget();
    QWidget *dataArea = m_sV->widget();
    auto *loading = qobject_cast<Tvelmora04Frm *>(m_loadingScreen.data());
    int total = 0;
    // Cells are counted only when there is a loading screen to show progress on.
    if (loading)
        model().grid().forEachCell([&total](const TCellAttr &) { ++total; });
    shareCommonCellFonts(model().grid(), header, dataArea);
    // Each new cell asks its window for the screen its font is scaled for; a window not made yet
    // answers by searching the screens for its centre, once a cell. It learns its screen once.
    if (!testAttribute(Qt::WA_WState_Created))
        setScreen(screen());
    int done = 0;
    model().grid().forEachCell([&](const TCellAttr &cell) {
        const bool headerRow = isHeaderCell(cell);
        // Header rows go into sH's content with the header border colour; all other cells go into
        // sV's content.
        QWidget *control = createCellControl(cell, headerRow ? header : dataArea,
                                             headerRow ? headerBorder : dataBorder);
        // A later cell with the same key replaces the earlier one in the map.
        m_controls.insert(controlKey(cell.Row, cell.Column), control);
        m_events->wire(control, cell.Kind);
        // Example: 250 cells paint progress at 100 and 200, then 250 of 250 after the loop.
        if (loading && ++done % kProgressStep == 0)
            loading->showProgress(done, total);
    });
    if (loading)
        loading->showProgress(total, total);
}

void Tvelmora02Frm::KeyPadShow(bool flg)
{
    const ScreenOrientation orientation = model().state().docOrt;
    // When flg is false, both pads are hidden.
    m_keyPad->setVisible(flg && orientation == ScreenOrientation::Landscape);
    m_keyPadP->setVisible(flg && orientation == ScreenOrientation::Portrait);
}

TxPanel *Tvelmora02Frm::kbdDescPanel() const
{
    return model().state().docOrt == ScreenOrientation::Landscape ? m_kbdDesc : m_kbdDescP;
}

TxPanel *Tvelmora02Frm::kbdDataPanel() const
{
    return model().state().docOrt == ScreenOrientation::Landscape ? m_kbdData : m_kbdDataP;
}

void Tvelmora02Frm::LockScreen()
{
    m_sH->setEnabled(false);
    m_sV->setEnabled(false);
    m_lockPanel->show();
    m_lockPanel->raise();
}

void Tvelmora02Frm::KeyBoardBtnClick()
{
    // Toggles: shows the pad for the orientation when both are hidden, and hides both otherwise.
    KeyPadShow(m_keyPad->isHidden() && m_keyPadP->isHidden());
}

QWidget *Tvelmora02Frm::cellControl(int row, int column) const
{
    return m_controls.value(controlKey(row, column), nullptr);
}

void Tvelmora02Frm::cellValueChanged(int row, int column, ValueView view)
{
    // A value the worker put in is in the control already.
    if (view != ValueView::Show)
        return;
    if (QWidget *control = cellControl(row, column)) {
        // A value the program shows is no pick of the worker's: no change event for it.
        const QSignalBlocker quiet(control);
        showCellInControl(control, model().grid().at(row, column));
    }
}

void Tvelmora02Frm::showEditText(int row, int column, const QString &text)
{
    if (auto *edit = qobject_cast<TxEdit *>(cellControl(row, column))) {
        // An unchanged text is left alone: rebuilding the edit's document is the dearest step
        // of a focus change.
        if (edit->text() != text)
            edit->setText(text);
        // The cursor goes to the end even when the text was left unchanged.
        edit->moveCursor(QTextCursor::End);
    }
}

void Tvelmora02Frm::setCellChecked(int row, int column, bool checked)
{
    // A control of neither kind, or no control at all, is left as it is.
    if (auto *button = qobject_cast<QAbstractButton *>(cellControl(row, column)))
        button->setChecked(checked);
    else if (auto *box = qobject_cast<TxCheckBox *>(cellControl(row, column)))
        box->setChecked(checked);
}

void Tvelmora02Frm::setCellColors(int row, int column, const ColorPair &colors)
{
    if (QWidget *control = cellControl(row, column))
        setControlColors(control, colors);
}

void Tvelmora02Frm::flashCell(int row, int column, const ColorPair &flash, const ColorPair &after)
{
    QWidget *control = cellControl(row, column);
    if (!control)
        return;
    // Zero or a negative time sets the final colours at once, with no timer.
    if (flashMilliseconds <= 0) {
        setControlColors(control, after);
        return;
    }
    // The flash shows the tap while the button's command runs; a timer, not a wait, ends it.
    setControlColors(control, flash);
    // Paints now, because the button's command runs before control returns to the event loop.
    control->repaint();
    // The control is the timer's context, so the colours are not reset if the control is deleted
    // first.
    QTimer::singleShot(flashMilliseconds, control,
                       [control, after] { setControlColors(control, after); });
}

void Tvelmora02Frm::showKeyFaces(const QString &cellType, const QString &params, int page)
{
    m_keys->KbdChangeButtonFace(cellType, params, page);
}

void Tvelmora02Frm::showDescription(const QString &text)
{
    kbdDescPanel()->setCaption(text);
}

void Tvelmora02Frm::showEntryBuffer(const QString &text)
{
    kbdDataPanel()->setCaption(text);
}

QWidget *Tvelmora02Frm::keyPadPanel(bool portrait) const
{
    return portrait ? m_keyPadP : m_keyPad;
}

bool Tvelmora02Frm::focusedCell(CellPlace *place) const
{
    const QWidget *focus = focusWidget();
    // The row and column come from the focused widget's object name; a name that parses as no cell
    // gives false.
    return focus && cellFromControlName(focus->objectName(), &place->row, &place->column);
}

TxEdit *Tvelmora02Frm::focusedCellEdit() const
{
    CellPlace place;
    return focusedCell(&place) ? qobject_cast<TxEdit *>(focusWidget()) : nullptr;
}

void Tvelmora02Frm::commitFocusedCell()
{
    QWidget *focus = focusWidget();
    if (!focus)
        return;
    // Keys typed into the keypad's buffer reach the cell on Enter.
    if (auto *edit = focusedCellEdit(); edit && model().state().inpPos == KeyTarget::KeyPadBuffer)
        edit->setText(kbdDataPanel()->caption());
    // Every focused widget is committed, not only edits.
    m_events->commit(focus);
}

bool Tvelmora02Frm::mayClearFocusedCell()
{
    CellPlace place;
    return focusedCell(&place) && m_document->input().mayClear(place);
}

void Tvelmora02Frm::UnLockbtnClick()
{
    m_sH->setEnabled(true);
    m_sV->setEnabled(true);
    m_lockPanel->hide();
    // The cell recorded in the session's CellInfo is focused and committed again.
    const TCellInfo &checked = model().session().CellInfo;
    focusCell(checked.Row, checked.Column);
    if (auto *edit = qobject_cast<TxEdit *>(cellControl(checked.Row, checked.Column)))
        m_events->commit(edit);
}

void Tvelmora02Frm::scrnListChange()
{
    const int position = m_scrnList->itemIndex();
    const QString scrnID = m_scrnIDList->items().value(position);
    // Nothing is done when no entry is picked (-1) or when the ID list has no entry at that
    // position.
    if (position < 0 || scrnID.isEmpty())
        return;
    try {
        changeScreen(runner().context(), scrnID);
    } catch (const Error &error) {
        // A failed switch is shown, and the screen stays open.
        m_dialogs->showError(error.message());
    }
}

void Tvelmora02Frm::docNameClick()
{
    m_document->input().askToLeave();
}

void Tvelmora02Frm::leaveScreen()
{
    done(ResultBackToLists);
}

void Tvelmora02Frm::setListItems(int row, int column, const QStringList &items)
{
    if (auto *list = qobject_cast<TxComboBox *>(cellControl(row, column))) {
        const QSignalBlocker quiet(list);
        list->setItems(items);
    }
}

void Tvelmora02Frm::focusCell(int row, int column)
{
    if (QWidget *control = cellControl(row, column)) {
        control->setFocus(Qt::OtherFocusReason);
        const QRect r = control->geometry();
        if (control->parentWidget() == m_sV->widget())
            m_sV->ensureVisible(r.center().x(), r.center().y(), r.width() / 2, r.height() / 2);
    }
}

void Tvelmora02Frm::switchToScreen(const QString &scrnID)
{
    // Stored before done(), so switchedScreen() can be read after exec(); done() also sets the
    // result that switchRequested() checks.
    m_switchedScreen = scrnID;
    done(ResultSwitchScreen);
}

void Tvelmora02Frm::setScreenListEnabled(bool enabled)
{
    m_scrnList->setEnabled(enabled);
}

void Tvelmora02Frm::showCellPicture(int row, int column, const QString &file)
{
    QWidget *control = cellControl(row, column);
    if (!control)
        return;
    const TCellAttr &cell = model().grid().at(row, column);
    // The picture is drawn over the control, at the cell's address and size.
    showPictureOver(control, cell.Address, QSize(cell.Width, cell.Height), file);
}

void Tvelmora02Frm::openInViewer(const QString &file)
{
    if (!openUrl(QUrl::fromLocalFile(file)))
        throw Error(QStringLiteral("%1 を開くビューアーを起動できませんでした").arg(file));
}

void Tvelmora02Frm::showChart(const ChartInput &chart)
{
    TDrawChart01Frm window(chart);
    runChartWindow(window);
}

namespace {

// A camera or note window has ended: saved, cancelled, or a file that could not be written.
template <typename Window> bool savedBy(const Window &window, int result)
{
    // A save error wins over the result: it throws even when the window was accepted.
    if (!window.saveError().isEmpty())
        throw Error(window.saveError());
    return result == QDialog::Accepted;
}

} // namespace

bool Tvelmora02Frm::takePhoto(const QString &file)
{
    // m_camera is the CAMERA setting read in FormShow, or "0" when the form has not been shown.
    TCameraCaptureFrm window(m_camera, file, this);
    return savedBy(window, runCameraWindow(window));
}

bool Tvelmora02Frm::drawNote(const QString &file, const QString &startPicture, const QString &mode)
{
    TDrawNoteKFrm window(startPicture, mode, file, this);
    return savedBy(window, runNoteWindow(window));
}

} // namespace velmora
