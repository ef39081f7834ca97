/*
 * Builds the document selection dialog: a group list and a document list fed from a
 * DocumentCatalogue that FormShow creates, over server document lists in server mode. Touching a
 * document loops through openEntryForm, which shows the loading screen, builds an entry screen and
 * runs it modally. A screen switch, whether asked for during the build or from the shown screen,
 * sets m_scrnID and makes the loop reopen the same document on that screen, with a cap on switches
 * made during builds.
 */
#include "ui/screens/selectionscreen.h"

#include "core/common/error.h"
#include "core/common/nullvalues.h"
#include "core/config/terminalconfig.h"
#include "core/package/documentcatalogue.h"
#include "core/terminal/fileopen.h"
#include "core/terminal/serverdocumentlists.h"
#include "ui/controls/fontfaces.h"
#include "ui/controls/xcombobox.h"
#include "ui/screens/dialogs.h"
#include "ui/screens/entryscreen.h"
#include "ui/screens/loadingscreen.h"
#include "ui/screens/primarydisplay.h"
#include "ui/screens/wantedsizekeeper.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>

namespace velmora {
namespace {

const QColor kHeadingColor(102, 204, 255);
constexpr int kWantedWidth = 1280;
constexpr int kWantedHeight = 768;
constexpr int kListFontPixels = 27;
// Consecutive switches during builds allowed; the seventeenth makes openEntryForm give up.
constexpr int kMaxSwitchesWhileBuilt = 16;
// %1 takes the limit above.
const QString kSwitchLoop =
    QStringLiteral("開く前に画面を切り替える画面が %1 回続きました。画面定義の onLoad の "
                   "changescreen が画面を循環させていないか確認してください。");

// Two-line items: white text on black in the fixed-pitch Japanese face, the selected item
// inverted so the finger sees what it touched.
class TwoLineItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Splits the item text on CR LF and draws each part one font height below the last; sizeHint
    // leaves room for two such lines.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, selected ? QColor(0x33, 0x66, 0x99) : Qt::black);
        painter->setPen(Qt::white);
        painter->setFont(option.font);
        const QStringList lines = index.data().toString().split(QStringLiteral("\r\n"));
        const int lineHeight = option.fontMetrics.height();
        for (int i = 0; i < lines.size(); ++i) {
            painter->drawText(option.rect.left(), option.rect.top() + i * lineHeight,
                              option.rect.width(), lineHeight, Qt::AlignLeft | Qt::AlignTop,
                              lines[i]);
        }
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        // Two 27-pixel lines plus 10 gives 64 pixels for every item, which setUniformItemSizes in
        // documentList relies on.
        return {option.rect.width(), 2 * kListFontPixels + 10};
    }
};

QLabel *heading(QWidget *parent, const QString &text, int x)
{
    auto *label = new QLabel(text, parent);
    label->setFont(pixelFont(QStringLiteral("Tahoma"), 27));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, kHeadingColor);
    label->setPalette(p);
    label->move(x, 17);
    label->adjustSize();
    return label;
}

QListWidget *documentList(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(name);
    list->setGeometry(geometry);
    list->setFont(pixelFont(QStringLiteral("ＭＳ ゴシック"), kListFontPixels));
    list->setItemDelegate(new TwoLineItemDelegate(list));
    list->setFrameShape(QFrame::NoFrame);
    list->setUniformItemSizes(true);
    QPalette p = list->palette();
    p.setColor(QPalette::Base, Qt::black);
    list->setPalette(p);
    return list;
}

} // namespace

// Without dialogs from the caller the form makes and owns its own message boxes; whether
// m_ownDialogs is set is what openEntryForm later checks.
Tvelmora01Frm::Tvelmora01Frm(const TerminalParts &terminal, QString exeFile, QWidget *loadingScreen,
                             Dialogs *dialogs, QWidget *parent)
    : QDialog(parent), m_terminal(terminal), m_exeFile(std::move(exeFile)),
      m_loadingScreen(loadingScreen), m_dialogs(dialogs)
{
    if (!m_dialogs) {
        m_ownDialogs = std::make_unique<MessageBoxDialogs>(this);
        m_dialogs = m_ownDialogs.get();
    }
    setObjectName(QStringLiteral("velmora01Frm"));
    setWindowTitle(QStringLiteral("VELMORA"));
    setWindowFlag(Qt::FramelessWindowHint);
    m_sizeKeeper = new WantedSizeKeeper(this);
    buildLayout();
}

Tvelmora01Frm::~Tvelmora01Frm() = default;

void Tvelmora01Frm::buildLayout()
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    resize(1274, 739);
    heading(this, QStringLiteral("フォルダ"), 24);
    heading(this, QStringLiteral("システム"), 360);
    heading(this, QStringLiteral("Version"), 952);
    heading(this, QStringLiteral("リリース日付"), 1112);
    auto *line = new QFrame(this);
    // A 3-pixel rule at x 339 between the group list, which ends at x 321, and the document list,
    // which starts at x 360.
    line->setGeometry(339, 56, 3, 664);
    line->setAutoFillBackground(true);
    QPalette lp = line->palette();
    lp.setColor(QPalette::Window, kHeadingColor);
    line->setPalette(lp);
    m_grpList = documentList(this, QStringLiteral("GrpList"), QRect(24, 72, 297, 633));
    m_hdrList = documentList(this, QStringLiteral("HdrList"), QRect(360, 72, 889, 633));
    connect(m_grpList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { GrpListClick(m_grpList->row(item)); });
    connect(m_hdrList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { HdrListClick(m_hdrList->row(item)); });
}

void Tvelmora01Frm::showError(const QString &message)
{
    m_dialogs->showError(message);
}

void Tvelmora01Frm::FormShow()
{
    // Errors from File_Open are not caught here and leave FormShow at once, before the lists are
    // touched.
    File_Open(m_terminal.db, m_terminal.config, m_exeFile);
    const TerminalConfig &config = m_terminal.config;
    // Only the rotation is guarded: a refused turn is reported and FormShow carries on.
    try {
        ScreenRotation::ChangeOrientation(ScreenRotation::DMDO_DEFAULT);
    } catch (const Error &e) {
        showError(e.message()); // the lists work in any orientation
    }
    m_sizeKeeper->recordDisplay(kWantedWidth, kWantedHeight);
    // In server mode the catalogue is handed the server lists by reference, so m_serverLists is
    // kept as a member beside it.
    if (config.serverMode()) {
        m_serverLists = std::make_unique<ServerDocumentLists>(m_terminal.db);
        m_catalogue = std::make_unique<DocumentCatalogue>(config.packageFolder(), *m_serverLists);
    } else {
        m_catalogue = std::make_unique<DocumentCatalogue>(config.packageFolder());
    }
    m_grpList->clear();
    m_hdrList->clear();
    for (const DocumentGroup &group : m_catalogue->groups())
        m_grpList->addItem(groupItemText(group));
}

void Tvelmora01Frm::GrpListClick(int row)
{
    // Cleared first so an invalid row, a missing catalogue or a failing lookup all leave an empty
    // document list.
    m_hdrList->clear();
    const QListWidgetItem *item = m_grpList->item(row);
    if (!item || !m_catalogue)
        return;
    try {
        for (const DocumentEntry &document : m_catalogue->documents(itemIdentifier(item->text())))
            m_hdrList->addItem(documentItemText(document));
    } catch (const Error &e) {
        m_hdrList->clear();
        showError(e.message());
    }
}

void Tvelmora01Frm::HdrListClick(int row)
{
    const QListWidgetItem *group = m_grpList->currentItem();
    const QListWidgetItem *document = m_hdrList->item(row);
    if (!group || !document)
        return;
    const QString groupId = itemIdentifier(group->text());
    // The count of switches made during builds starts again with each touched document.
    m_switchesWhileBuilt = 0;
    // A screen switch reopens the same document on the chosen screen, without the lists.
    while (openEntryForm(groupId, document->text()) == Tvelmora02Frm::ResultSwitchScreen) {
    }
}

// Counts one more switch. Past 16 in a row it drops the pending screen so the next open starts at
// the first screen, reports the loop and returns true.
bool Tvelmora01Frm::tooManySwitchesWhileBuilt()
{
    if (++m_switchesWhileBuilt <= kMaxSwitchesWhileBuilt)
        return false;
    m_scrnID.clear();
    showError(kSwitchLoop.arg(kMaxSwitchesWhileBuilt));
    return true;
}

int Tvelmora01Frm::openEntryForm(const QString &groupId, const QString &documentItem)
{
    // The entry screen's boxes stand over the entry screen (a box of this screen would bring this
    // screen up over it); only dialogs handed in from outside, a test's, are shared.
    Dialogs *entryDialogs = m_ownDialogs ? nullptr : m_dialogs;
    // Destroyed when this method returns, so each pass of the HdrListClick loop builds a fresh
    // entry screen.
    const auto form = std::make_unique<Tvelmora02Frm>(m_terminal, entryDialogs, m_loadingScreen);
    form->setDocumentName(documentLabel(documentItem));
    const QString documentId = itemIdentifier(documentItem);
    try {
        QStringList ids;
        QStringList names;
        // ids and names are filled in step, so a screen's id and its name share an index.
        for (const ScreenEntry &screen : m_catalogue->screens(groupId, documentId)) {
            ids << screen.id;
            names << screen.name;
        }
        form->scrnIDList()->setItems(ids);
        form->scrnList()->setItems(names);
        // The loading screen goes up before FormShow builds the entry screen; a plain widget is
        // only shown, and a cleared pointer shows nothing.
        if (auto *loading = qobject_cast<Tvelmora04Frm *>(m_loadingScreen.data()))
            loading->showNow();
        else if (m_loadingScreen)
            m_loadingScreen->show();
        // On the first open m_scrnID is empty, so the first screen's id is used, or an empty id
        // when the document has no screens; after a switch it is the screen that was asked for.
        form->FormShow({groupId, documentId, !m_scrnID.isEmpty() ? m_scrnID : ids.value(0)});
    } catch (const Error &e) {
        showError(e.message());
        m_scrnID.clear();
        return 0;
    }
    // A switch asked for while the screen was built ends it before it is shown.
    int result = Tvelmora02Frm::ResultSwitchScreen;
    if (form->result() == Tvelmora02Frm::ResultSwitchScreen) {
        if (tooManySwitchesWhileBuilt())
            return 0;
    } else {
        m_switchesWhileBuilt = 0;
        // Emitted before exec, whose modal loop does not return until the screen closes.
        Q_EMIT entryFormOpened(form.get());
        result = form->exec();
    }
    // Any other result clears the pending screen, so the next touched document opens at its first
    // screen.
    if (result == Tvelmora02Frm::ResultSwitchScreen)
        m_scrnID = form->switchedScreen();
    else
        m_scrnID.clear();
    return result;
}

} // namespace velmora
