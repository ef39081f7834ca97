/*
 * Draws a record's screens as PNG pictures and PDF pages with the terminal's own entry form.
 * renderRecordSheets copies the record's package into a temporary drive, writes a renderer
 * configuration there and places the record's pictures. For each screen that holds values it then
 * builds a new form, places the stored values, shows it, and grabs it as a PNG, hands it to
 * SheetPdf, or both. SheetPdf keeps one painter across pages, begun on the first addPage, and
 * finish must follow the last page.
 */
#include "report/sheetreport.h"

#include "core/common/error.h"
#include "core/media/mediapaths.h"
#include "render/renderterminal.h"
#include "report/documentpackage.h"
#include "ui/controls/fontfaces.h"
#include "ui/screens/dialogs.h"
#include "ui/screens/entryscreen.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>
#include <memory>

namespace velmora {
namespace {

// Copies each picture of the record into the terminal's picture folder under the name the cell
// looks it up by; an ID that would name a file elsewhere is refused.
void placePictures(const RecordValues &record, const QString &imageFolder)
{
    // The image folder does not yet exist in a fresh temporary drive.
    QDir().mkpath(imageFolder);
    for (auto it = record.pictures.begin(); it != record.pictures.end(); ++it) {
        const QString target = photoFile(imageFolder, it.key());
        // QFile::copy does not overwrite an existing file, so any old target is removed first.
        QFile::remove(target);
        if (!QFile::copy(it.value(), target))
            throw Error(QStringLiteral("picture %1: cannot copy %2").arg(it.key(), it.value()));
    }
}

// The PDF: A4 in the orientation of each screen, the screen scaled to the page below a caption
// line naming the document, the record key and the screen.
class SheetPdf
{
public:
    SheetPdf(const QString &file, const RecordValues &record) : m_writer(file), m_record(record)
    {
        m_writer.setCreator(QStringLiteral("velmora-report"));
        m_writer.setTitle(QStringLiteral("%1 %2 %3").arg(record.docId, record.docVer, record.key));
        m_writer.setPageSize(QPageSize(QPageSize::A4));
        m_writer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    }

    void addPage(QWidget &screen, const SheetPage &page, int number, int count)
    {
        // The orientation is set before begin or newPage so it applies to the page about to start;
        // a 1280×800 screen gives landscape, and a square one does too.
        m_writer.setPageOrientation(screen.width() >= screen.height() ? QPageLayout::Landscape
                                                                      : QPageLayout::Portrait);
        // begin opens the first page; every later page needs newPage instead.
        if (!m_painter) {
            m_painter = std::make_unique<QPainter>();
            if (!m_painter->begin(&m_writer))
                throw Error(QStringLiteral("cannot write the PDF file"));
        } else if (!m_writer.newPage()) {
            throw Error(QStringLiteral("cannot add a page to the PDF file"));
        }
        const QRect area = m_painter->viewport();
        // The caption takes a twentieth of the viewport height, drawn in a font half that tall.
        const int captionHeight = area.height() / 20;
        m_painter->setFont(pixelFont(QStringLiteral("ＭＳ ゴシック"), captionHeight / 2));
        m_painter->drawText(
            QRect(0, 0, area.width(), captionHeight), Qt::AlignLeft | Qt::AlignTop,
            QStringLiteral("%1  版 %2  記録 %3  画面 %4 %5  (%6/%7)")
                .arg(m_record.docId, m_record.docVer, m_record.key, page.screenId, page.screenName)
                .arg(number)
                .arg(count));
        // One factor keeps the screen's proportions and fits it below the caption. With a
        // 3000×2000 viewport, a 100-high caption and a 1280×800 screen: min(3000/1280 ≈ 2.34,
        // 1900/800 ≈ 2.38) ≈ 2.34.
        const double scale = std::min(double(area.width()) / screen.width(),
                                      double(area.height() - captionHeight) / screen.height());
        // save and restore keep this page's translate and scale from adding up on the next page.
        m_painter->save();
        m_painter->translate(0, captionHeight);
        m_painter->scale(scale, scale);
        screen.render(m_painter.get(), QPoint(), QRegion(),
                      QWidget::DrawWindowBackground | QWidget::DrawChildren);
        m_painter->restore();
    }

    void finish()
    {
        // Without any page no painter was begun, so there is nothing to end.
        if (m_painter && !m_painter->end())
            throw Error(QStringLiteral("cannot finish the PDF file"));
    }

private:
    QPdfWriter m_writer;
    // A reference: the record must outlive the writer, as it does in renderRecordSheets.
    const RecordValues &m_record;
    std::unique_ptr<QPainter> m_painter;
};

} // namespace

std::vector<SheetPage> renderRecordSheets(const RecordValues &record, const SheetOptions &options)
{
    const DocumentPackage package =
        findDocumentPackage(options.packages, record.docId, record.docVer);
    // The temporary folder serves as the renderer's drive, holding the package copy and the data
    // folder; it is removed when the function returns.
    QTemporaryDir drive;
    const QString packageRoot = drive.filePath(QStringLiteral("VelmoraDataV4"));
    // Only the document's own group is copied, under VelmoraDataV4 on that drive.
    if (!copyPackage(QDir(options.packages).filePath(package.group),
                     packageRoot + u'/' + package.group))
        throw Error(
            QStringLiteral("%1: cannot copy package %2").arg(options.packages, package.group));
    RenderTerminal terminal(drive.path());
    if (!terminal.writeIni())
        throw Error(QStringLiteral("cannot write the renderer's configuration"));
    // Pictures go into the data folder's image folder, where photo and note cells look them up.
    placePictures(record, terminal.dataFolder() + QStringLiteral("/image"));

    // Pages follow the package's screen order, not the record's; a screen of the record that the
    // package lacks gets a note on standard error and no page.
    const QStringList wanted = record.screens();
    std::vector<SheetPage> pages;
    for (const ScreenEntry &screen : package.screens) {
        if (wanted.contains(screen.id))
            pages.push_back({screen.id, screen.name, QString()});
    }
    for (const QString &id : wanted) {
        if (std::none_of(pages.begin(), pages.end(),
                         [&](const SheetPage &p) { return p.screenId == id; }))
            std::fprintf(stderr,
                         "screen %s is not in the package of %s: its values are not drawn\n",
                         qPrintable(id), qPrintable(record.docId));
    }

    // Declared before the terminal and the forms, so it is destroyed after them and covers every
    // form built below.
    const PictureDisplayScope pictureDisplay;
    OpenedTerminal opened(terminal);
    std::optional<SheetPdf> pdf;
    if (!options.pdfFile.isEmpty())
        pdf.emplace(options.pdfFile, record);
    int number = 0;
    for (SheetPage &page : pages) {
        ++number;
        // Each page gets a new form and dialogs; only the cells of this page's screen are placed,
        // in ascending count, so a later count placed afterwards stays in the cell.
        ConsoleDialogs dialogs;
        Tvelmora02Frm form(opened.parts(), &dialogs);
        showEntry(form, opened.config, package.group, page.screenId, package.document.id);
        for (const RecordCell &cell : record.cells) {
            if (cell.screen == page.screenId)
                form.document().placeStoredValue(cell.value);
        }
        // Showing the form and processing events lets it lay out and paint before it is grabbed or
        // drawn into the PDF.
        form.show();
        QApplication::processEvents();
        if (!options.pngFolder.isEmpty()) {
            // PNG files are numbered from 1 in page order, not named by screen ID.
            page.pngFile =
                QDir(options.pngFolder).filePath(QStringLiteral("page-%1.png").arg(number));
            if (!form.grab().save(page.pngFile))
                throw Error(QStringLiteral("cannot write %1").arg(page.pngFile));
        }
        if (pdf)
            pdf->addPage(form, page, number, static_cast<int>(pages.size()));
    }
    if (pdf)
        pdf->finish();
    return pages;
}

} // namespace velmora
