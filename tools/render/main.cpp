// Renders the title (also with the uploader's line), loading and settings screens and a sheet
// of every control state to PNG files, without a display: velmora_render OUTPUT_FOLDER (run with
// QT_QPA_PLATFORM=offscreen).

#include "core/upload/uploader.h"
#include "ui/controls/bitbtnex.h"
#include "ui/controls/colorspeedbutton.h"
#include "ui/controls/fontfaces.h"
#include "ui/controls/xcheckbox.h"
#include "ui/controls/xcombobox.h"
#include "ui/controls/xedit.h"
#include "ui/controls/xinplacelist.h"
#include "ui/controls/xpanel.h"
#include "ui/screens/approvaldialog.h"
#include "ui/screens/dialogs.h"
#include "ui/screens/loadingscreen.h"
#include "ui/screens/settingsscreen.h"
#include "ui/screens/titlescreen.h"

#include "render/renderdocuments.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

using namespace velmora;

namespace {

// The file format follows the name's suffix, as QPixmap::save does. Each written path is printed
// on stdout. A failure is reported and returns false so main's result turns false while the other
// pictures still get rendered.
bool save(const QPixmap &picture, const QString &folder, const QString &name)
{
    const QString path = QDir(folder).filePath(name);
    if (!picture.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// Showing the widget and processing pending events lets its layout and size settle before grab
// paints it.
QPixmap grabShown(QWidget &widget)
{
    widget.show();
    QApplication::processEvents();
    return widget.grab();
}

// The title screen as a terminal with upload on shows it after the server refused two rows.
bool renderUploadLine(Tvelmora00Frm &title, const QString &folder)
{
    // Fixed values, so every run renders the same upload line: twelve unsent records, a last
    // success time, and two refused rows with their reason.
    UploadStatus status;
    status.unsentRecords = 12;
    status.lastSuccess = QDateTime(QDate(2026, 3, 7), QTime(14, 5, 31));
    status.refused =
        RefusedRows{2, QStringLiteral("列 KeyDat が長すぎます（300 バイト、最大 255）")};
    // The same title widget saved by main as title.png is reused here, so this must run after that
    // save for both pictures to differ only by the upload line.
    title.showUploadStatus(status);
    return save(grabShown(title), folder, QStringLiteral("title-upload.png"));
}

// The sheet: one row of captioned samples per control.
class Sheet
{
public:
    // The page owns every label and sample through Qt parenting, so all of them go away with the
    // unique_ptr. The width is fixed at 1274; finish sets the final height.
    Sheet() : m_page(new QWidget)
    {
        m_page->setAutoFillBackground(true);
        QPalette p = m_page->palette();
        p.setColor(QPalette::Window, QColor(236, 238, 241));
        m_page->setPalette(p);
        m_page->resize(1274, 100);
    }

    QWidget *page() const { return m_page.get(); }

    // Moves down 34 px for the heading and back to the left margin. It does not close an open row,
    // which is why each add function ends with newRow before the next heading.
    void heading(const QString &text)
    {
        auto *label = new QLabel(text, m_page.get());
        label->setFont(pixelFont(QStringLiteral("Tahoma"), 20, true));
        label->move(24, m_y);
        label->adjustSize();
        m_y += 34;
        m_x = 24;
    }

    // Places a sample with its caption beneath and moves right.
    template <typename W> W *add(W *widget, int width, int height, const QString &caption)
    {
        // The caption is at least 110 px wide and the step right is that width plus 18. A 40 px
        // check box therefore advances 128 px, and the row height becomes 40 + 26 = 66, enough for
        // the 4 px gap and the 18 px caption.
        widget->setParent(m_page.get());
        widget->setGeometry(m_x, m_y, width, height);
        auto *label = new QLabel(caption, m_page.get());
        label->setFont(pixelFont(QStringLiteral("Tahoma"), 12));
        label->setStyleSheet(QStringLiteral("color: #444;"));
        label->setGeometry(m_x, m_y + height + 4, std::max(width, 110), 18);
        m_x += std::max(width, 110) + 18;
        m_rowHeight = std::max(m_rowHeight, height + 26);
        return widget;
    }

    // Advances by the tallest sample with its caption plus 12 px. A row of 70 px samples moves
    // down 70 + 26 + 12 = 108.
    void newRow()
    {
        m_y += m_rowHeight + 12;
        m_x = 24;
        m_rowHeight = 0;
    }

    void skip(int pixels) { m_y += pixels; }

    // Must follow the last newRow, otherwise the final row would fall below the page's height and
    // be cut from the grab.
    void finish() { m_page->resize(1274, m_y + 12); }
    int y() const { return m_y; }

private:
    std::unique_ptr<QWidget> m_page;
    int m_x = 24;
    int m_y = 20;
    int m_rowHeight = 0;
};

TxEdit *edit(const QString &text, TxVAlignment v, TAlignment h, int pattern)
{
    auto *e = new TxEdit;
    e->setFont(pixelFont(QStringLiteral("Tahoma"), 18));
    e->setColor(Qt::white);
    e->setHLayout(h);
    e->setVLayout(v);
    e->setBorderPattern(pattern);
    e->setBorderColor(QColor(0, 0, 128));
    e->setText(text);
    return e;
}

TxPanel *panel(const QString &caption, TxVAlignment v, TAlignment h, const QColor &color)
{
    auto *p = new TxPanel;
    p->setFont(pixelFont(QStringLiteral("ＭＳ ゴシック"), 18));
    p->setCaption(caption);
    p->setVLayout(v);
    p->setHLayout(h);
    p->setColor(color);
    p->setMargin(4);
    return p;
}

void addEdits(Sheet &sheet)
{
    sheet.heading(QStringLiteral("TxEdit"));
    sheet.add(edit(QStringLiteral("上 top"), cxbvTop, taLeftJustify, 15), 150, 70,
              QStringLiteral("top, left, border 15"));
    sheet.add(edit(QStringLiteral("中央 centre"), cxbvCenter, taCenter, 15), 150, 70,
              QStringLiteral("centre, centre"));
    sheet.add(edit(QStringLiteral("下 bottom"), cxbvBottom, taRightJustify, 15), 150, 70,
              QStringLiteral("bottom, right"));
    sheet.add(edit(QStringLiteral("12.5"), cxbvCenter, taRightJustify, 9), 150, 70,
              QStringLiteral("border 9 (left, bottom)"));
    sheet.add(edit(QStringLiteral("no border"), cxbvCenter, taLeftJustify, 0), 150, 70,
              QStringLiteral("border 0"));
    sheet.add(edit(QStringLiteral("長い文章は右端で折り返し、セルより高いと上に寄せます"),
                   cxbvBottom, taLeftJustify, 15),
              150, 70, QStringLiteral("too tall: kept at top"));
    auto *focused = sheet.add(edit(QStringLiteral("入力中"), cxbvCenter, taLeftJustify, 15), 150,
                              70, QStringLiteral("focus colours"));
    // The yellow background is set on the sample directly. Nothing is focused; the sample only
    // shows the colours used while typing.
    focused->setColor(QColor(255, 255, 160));
    sheet.newRow();
}

void addPanels(Sheet &sheet)
{
    sheet.heading(QStringLiteral("TxPanel"));
    // The C++ literal holds a backslash followed by n, not a newline character. The caption says
    // the panel turns that pair into a line break.
    sheet.add(panel(QStringLiteral("測定値\\n(mm)"), cxbvCenter, taCenter, QColor(210, 230, 255)),
              150, 70, QStringLiteral("\\n line break, centred"));
    sheet.add(panel(QStringLiteral("検査項目"), cxbvTop, taLeftJustify, QColor(255, 255, 255)), 150,
              70, QStringLiteral("top, left"));
    sheet.add(panel(QStringLiteral("合格"), cxbvBottom, taRightJustify, QColor(200, 240, 200)), 150,
              70, QStringLiteral("bottom, right"));
    auto *dark = sheet.add(
        panel(QStringLiteral("外観検査 Visual check"), cxbvCenter, taCenter, QColor(34, 34, 34)),
        150, 70, QStringLiteral("dark, word wrap"));
    dark->setFontColor(QColor(0, 204, 255));
    dark->setBorderPattern(0);
    auto *sides = sheet.add(panel(QStringLiteral("枠 9"), cxbvCenter, taCenter, Qt::white), 150, 70,
                            QStringLiteral("border 9"));
    // Built from the left and bottom flags, the same sides the edit sample captioned "border 9
    // (left, bottom)" gets from the number 9.
    sides->setBorderPattern(cxbpLeft | cxbpBottom);
    sides->setBorderColor(Qt::red);
    sheet.newRow();
}

void addCheckBoxes(Sheet &sheet)
{
    sheet.heading(QStringLiteral("TxCheckBox"));
    // Four colours, each off and on, give eight 40 px boxes. At 128 px per step the last one
    // starts at 24 + 7 × 128 = 920, inside the 1274 px page.
    const std::pair<TxCheckBoxColor, const char16_t *> colours[] = {
        {cxbcBlue, u"blue"}, {cxbcGreen, u"green"}, {cxbcRed, u"red"}, {cxbcBlack, u"black"}};
    for (const auto &[colour, name] : colours) {
        for (const bool on : {false, true}) {
            auto *box = new TxCheckBox;
            box->setColor(Qt::white);
            box->setCheckColor(colour);
            box->setChecked(on);
            sheet.add(box, 40, 40,
                      QString::fromUtf16(name) +
                          (on ? QStringLiteral(" on") : QStringLiteral(" off")));
        }
    }
    sheet.newRow();
}

void addComboBoxes(Sheet &sheet, QPixmap *listPicture, QPoint *listAt)
{
    sheet.heading(QStringLiteral("TxComboBox"));
    const QStringList items = {QStringLiteral("合格"), QStringLiteral("不合格"),
                               QStringLiteral("保留"), QStringLiteral("再検査")};
    // Captures items by reference, which holds because every combo is built before this function
    // returns.
    auto makeCombo = [&items](const QString &text) {
        auto *c = new TxComboBox;
        c->setFont(pixelFont(QStringLiteral("Tahoma"), 21));
        c->setStyle(cxsDropDownList);
        c->setItems(items);
        c->setText(text);
        c->setColor(Qt::white);
        c->setDropDownCount(4);
        return c;
    };
    auto *open = sheet.add(makeCombo(QStringLiteral("合格")), 220, 35, QStringLiteral("list open"));
    sheet.add(makeCombo(QStringLiteral("不合格")), 220, 35, QStringLiteral("choose-only"));
    auto *editable = sheet.add(makeCombo(QString()), 220, 35, QStringLiteral("editable"));
    editable->setStyle(cxsDropDown);
    editable->setText(QStringLiteral("自由入力"));
    auto *disabled =
        sheet.add(makeCombo(QStringLiteral("保留")), 220, 35, QStringLiteral("disabled"));
    disabled->setEnabled(false);
    open->setItemIndex(1);
    // Sized to four rows of the combo's font height plus 2 px, so the whole list of four items
    // shows without scrolling.
    open->list()->resize(open->width(), open->fontHeight() * open->dropDownCount() + 2);
    open->list()->show();
    QApplication::processEvents();
    *listPicture = open->list()->grab();
    open->HideList();
    *listAt = QPoint(open->x(), open->y() + open->height());
    sheet.newRow();
    // Leaves room below the combo row so the list painted later covers empty page rather than the
    // speed buttons.
    sheet.skip(listPicture->height()); // room for the open list
}

TColorSpeedButton *speedButton(const QString &caption, const QColor &color)
{
    auto *b = new TColorSpeedButton;
    b->setText(caption);
    b->setColor(color);
    b->setFont(pixelFont(QStringLiteral("Tahoma"), 27));
    b->setFontColor(QColor(0, 204, 255));
    return b;
}

QPixmap stripes()
{
    QPixmap picture(40, 40);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setPen(QPen(QColor(120, 120, 120), 6));
    // Lines from x = -40 to 80 in steps of 14, each rising 40 px to the right, so the stripes
    // reach every corner of the 40×40 square.
    for (int x = -40; x < 80; x += 14)
        p.drawLine(x, 40, x + 40, 0);
    return picture;
}

void addSpeedButtons(Sheet &sheet)
{
    sheet.heading(QStringLiteral("TColorSpeedButton"));
    sheet.add(speedButton(QStringLiteral("7"), QColor(34, 34, 34)), 90, 70,
              QStringLiteral("keypad key"));
    auto *down = sheet.add(speedButton(QStringLiteral("8"), QColor(34, 34, 34)), 90, 70,
                           QStringLiteral("pressed"));
    // setDown draws the pressed face without any mouse input.
    down->setDown(true);
    auto *enter = sheet.add(speedButton(QStringLiteral("Enter"), QColor(0, 120, 60)), 150, 70,
                            QStringLiteral("coloured face"));
    enter->setFontColor(Qt::white);
    auto *bitmap = sheet.add(speedButton(QStringLiteral("AND"), QColor(120, 200, 255)), 150, 70,
                             QStringLiteral("bitmap AND colour"));
    bitmap->setBitmap(stripes());
    bitmap->setFontColor(Qt::black);
    sheet.newRow();
}

TBitBtnEx *bitButton(const QString &caption, const QColor &color)
{
    auto *b = new TBitBtnEx;
    b->setText(caption);
    b->setColor(color);
    b->setFont(pixelFont(QStringLiteral("Tahoma"), 16));
    // Picks the text colour by the face's lightness: the 102 grey is below 128 and gets white,
    // while the 240 face gets black.
    b->setFontColor(color.lightness() < 128 ? Qt::white : Qt::black);
    QPixmap glyph(24, 24);
    glyph.fill(Qt::transparent);
    QPainter p(&glyph);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 190, 0), 3));
    p.drawEllipse(QRectF(3, 3, 18, 18));
    // Painting on the glyph ends before the pixmap is handed to the button.
    p.end();
    b->setGlyph(glyph);
    return b;
}

void addBitButtons(Sheet &sheet)
{
    sheet.heading(QStringLiteral("TBitBtnEx"));
    sheet.add(bitButton(QStringLiteral("標準色"), QColor(240, 240, 240)), 160, 56,
              QStringLiteral("default colour"));
    sheet.add(bitButton(QStringLiteral("通常"), QColor(102, 102, 102)), 160, 56,
              QStringLiteral("grey, normal"));
    auto *pressed = sheet.add(bitButton(QStringLiteral("押下"), QColor(102, 102, 102)), 160, 56,
                              QStringLiteral("grey, pressed"));
    pressed->setDown(true);
    auto *deflt = sheet.add(bitButton(QStringLiteral("既定"), QColor(102, 102, 102)), 160, 56,
                            QStringLiteral("grey, default"));
    deflt->setDefault(true);
    auto *disabled = sheet.add(bitButton(QStringLiteral("無効"), QColor(102, 102, 102)), 160, 56,
                               QStringLiteral("grey, disabled"));
    disabled->setEnabled(false);
    sheet.newRow();
}

// The combo row must be added before finish and the list painted after the grab, because the list
// picture is not part of the page when it is grabbed.
bool renderControls(const QString &folder)
{
    Sheet sheet;
    addEdits(sheet);
    addPanels(sheet);
    addCheckBoxes(sheet);
    QPixmap list;
    QPoint listAt;
    addComboBoxes(sheet, &list, &listAt);
    addSpeedButtons(sheet);
    addBitButtons(sheet);
    sheet.finish();
    QPixmap picture = grabShown(*sheet.page());
    QPainter p(&picture);
    // Draws the open list at the point recorded by addComboBoxes, over the space that sheet.skip
    // left for it.
    p.drawPixmap(listAt, list);
    p.end();
    return save(picture, folder, QStringLiteral("controls.png"));
}

bool renderSettings(const QString &folder)
{
    // The temporary folder and the settings file inside it are removed when this returns, after
    // the screen has been grabbed. If the file cannot be created, this returns false and no
    // picture is saved.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("DatabaseInfo.Ini")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("[FireDAC]\nSDCARDPATH=D\nMYSUSE=OFF\n");
    file.close();
    // The first search place is the temporary folder holding the file; the user and etc paths
    // inside it are never created.
    Tvelmora03Frm settings(ConfigSearch{dir.path(), dir.filePath(QStringLiteral("user")),
                                        dir.filePath(QStringLiteral("etc"))});
    return save(grabShown(settings), folder, QStringLiteral("settings.png"));
}

// The warning box of a value outside its warning limits, and the approval dialog with two
// supervisors listed, the first chosen and a password and reason typed.
bool renderRangeDialogs(const QString &folder)
{
    QWidget screen;
    screen.resize(1280, 800);
    MessageBoxDialogs boxes(&screen);
    bool warned = false;
    // The zero-delay timer fires inside the modal loop of askAcceptance, which blocks. It saves
    // the active message box and clicks No so that askAcceptance returns.
    QTimer::singleShot(0, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            warned = save(box->grab(), folder, QStringLiteral("range-warning.png"));
            box->button(QMessageBox::No)->click();
        }
    });
    boxes.askAcceptance(QStringLiteral("規格値より外れております。受領しますか？"));

    ConsoleDialogs quiet;
    ApprovalRequest request{QStringLiteral("承認規格値より外れております。"),
                            {QStringLiteral("E001"), QStringLiteral("E002")},
                            {QStringLiteral("山田太郎"), QStringLiteral("佐藤花子")},
                            {}};
    Tvelmora05Frm approval(request, quiet);
    // Selects the first supervisor and fills the password and reason fields before the grab, so
    // the picture shows a filled-in dialog.
    approval.empList()->setCurrentRow(0);
    approval.INP0001()->setText(QStringLiteral("vm1234"));
    approval.INP0002()->setText(QStringLiteral("再測定で規格内を確認"));
    // The approval picture is saved first, then combined with whether the warning box was saved.
    return save(grabShown(approval), folder, QStringLiteral("range-approval.png")) && warned;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Runs before any widget is created, so every later font lookup uses the substitutes.
    installFontSubstitutes();
    if (argc < 2) {
        std::fprintf(stderr, "usage: velmora_render OUTPUT_FOLDER\n"
                             "       velmora_render --packages OUTPUT_FOLDER PACKAGE...\n");
        return 2;
    }
    // The package mode needs an output folder. With no packages after it, renderPackageScreens
    // gets an empty list.
    if (QString::fromLocal8Bit(argv[1]) == u"--packages" && argc >= 3) {
        const QString folder = QString::fromLocal8Bit(argv[2]);
        QDir().mkpath(folder);
        QStringList packages;
        for (int i = 3; i < argc; ++i)
            packages << QString::fromLocal8Bit(argv[i]);
        return renderPackageScreens(folder, packages) ? 0 : 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);

    // All three search places point at /nonexistent, so the title picture does not depend on
    // configuration found on the machine that renders it.
    Tvelmora00Frm title(ConfigSearch{QStringLiteral("/nonexistent"), QStringLiteral("/nonexistent"),
                                     QStringLiteral("/nonexistent")});
    Tvelmora04Frm loading;
    bool ok = save(grabShown(title), folder, QStringLiteral("title.png"));
    // Each render call comes before "&& ok", so every picture is still attempted after an earlier
    // failure, while ok stays false once any step fails.
    ok = renderUploadLine(title, folder) && ok;
    ok = save(grabShown(loading), folder, QStringLiteral("loading.png")) && ok;
    ok = renderSettings(folder) && ok;
    ok = renderControls(folder) && ok;
    ok = renderRangeDialogs(folder) && ok;
    // VELMORA_DEMO_DIR must be defined as a string literal when this file is built.
    ok = renderDocumentScreens(folder, QStringLiteral(VELMORA_DEMO_DIR)) && ok;
    return ok ? 0 : 1;
}
