/*
 * Draws and drives a push button that has a picture and a caption. A standard kind fills in the
 * caption, the dialog answer, a style picture and the default or cancel role. A user picture can
 * instead be a strip of faces for the up, disabled and pressed states. Painting goes face and
 * frame first, then picture and caption laid out inside the face, then the dotted focus rectangle.
 * The default or cancel role creates window-wide Enter or Escape shortcuts that click the button,
 * while a focused button keeps Enter for itself. Each click first closes the window for the Close
 * kind, or answers a QDialog with the modal result.
 */
#include "ui/controls/bitbtnex.h"

#include "ui/controls/controltypes.h"

#include <QBitmap>
#include <QDialog>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcut>
#include <QStyle>

#include <algorithm>

namespace velmora {
namespace {

// What a standard kind brings: its caption, its dialog answer and its picture.
struct KindTraits {
    // A UTF-16 literal, so the Japanese captions keep their characters; the & marks the mnemonic
    // letter.
    const char16_t *caption;
    int modalResult;
    QStyle::StandardPixmap picture;
};

KindTraits traitsOf(TBitBtnEx::TBitBtnKind kind)
{
    using B = TBitBtnEx;
    // bkCustom, and any value not listed here, gives an empty caption, no answer and
    // SP_CustomBase, which is not a standard picture.
    switch (kind) {
    case B::bkOK:
        return {u"OK", B::mrOk, QStyle::SP_DialogOkButton};
    case B::bkCancel:
        return {u"キャンセル", B::mrCancel, QStyle::SP_DialogCancelButton};
    case B::bkHelp:
        return {u"ヘルプ(&H)", B::mrNone, QStyle::SP_DialogHelpButton};
    case B::bkYes:
        return {u"はい(&Y)", B::mrYes, QStyle::SP_DialogYesButton};
    case B::bkNo:
        return {u"いいえ(&N)", B::mrNo, QStyle::SP_DialogNoButton};
    case B::bkClose:
        return {u"閉じる(&C)", B::mrNone, QStyle::SP_DialogCloseButton};
    case B::bkAbort:
        return {u"中止", B::mrAbort, QStyle::SP_DialogAbortButton};
    case B::bkRetry:
        return {u"再試行(&R)", B::mrRetry, QStyle::SP_DialogRetryButton};
    case B::bkIgnore:
        return {u"無視(&I)", B::mrIgnore, QStyle::SP_DialogIgnoreButton};
    case B::bkAll:
        return {u"すべて(&A)", B::mrAll, QStyle::SP_DialogYesToAllButton};
    case B::bkCustom:
        break;
    }
    return {u"", B::mrNone, QStyle::SP_CustomBase};
}

bool kindIsDefault(TBitBtnEx::TBitBtnKind kind)
{
    // OK and Yes make a button default, and Cancel and No make it the cancel button. kind() checks
    // the current flags against these.
    return kind == TBitBtnEx::bkOK || kind == TBitBtnEx::bkYes;
}

bool kindIsCancel(TBitBtnEx::TBitBtnKind kind)
{
    return kind == TBitBtnEx::bkCancel || kind == TBitBtnEx::bkNo;
}

// Side in pixels of the standard picture that setKind takes from the style.
constexpr int KindGlyphSize = 18;

bool isEnterKey(const QKeyEvent &event)
{
    // The keypad modifier is masked off, so the keypad Enter counts. Any other modifier makes the
    // key not an Enter, so Shift+Return is not one.
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) &&
           (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// A picture's shape in one colour: its opaque pixels that are not white (white is the highlight
// a flat shape leaves out).
QImage shapeIn(const QPixmap &glyph, const QColor &colour)
{
    QImage shape = glyph.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < shape.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(shape.scanLine(y));
        for (int x = 0; x < shape.width(); ++x) {
            // Each pixel becomes either the colour or fully transparent. A pixel is in the shape
            // if its alpha is at least 128 and one of its channels is below 0xF0. For example,
            // opaque (0x80,0x80,0x80) becomes the colour, while opaque (0xF8,0xF8,0xF8) is
            // dropped.
            const bool white =
                qRed(line[x]) >= 0xF0 && qGreen(line[x]) >= 0xF0 && qBlue(line[x]) >= 0xF0;
            const bool inShape = qAlpha(line[x]) >= 128 && !white;
            line[x] = inShape ? colour.rgb() : qRgba(0, 0, 0, 0);
        }
    }
    return shape;
}

} // namespace

TBitBtnEx::TBitBtnEx(QWidget *parent)
    : QAbstractButton(parent), m_color(palette().color(QPalette::Button))
{
    // StrongFocus lets the button take the focus by Tab and by click, which paintFocus and the
    // Enter handling depend on.
    setFocusPolicy(Qt::StrongFocus);
    // Connected first, so a dialog's answer is set before the handlers of the click run.
    connect(this, &QAbstractButton::clicked, this, &TBitBtnEx::answerDialog);
}

void TBitBtnEx::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void TBitBtnEx::setGlyph(const QPixmap &glyph)
{
    m_glyph = glyph;
    // A bitmap without an alpha channel marks what is transparent with the colour of its
    // lower-left pixel.
    if (!glyph.isNull() && !glyph.hasAlphaChannel()) {
        const QImage image = glyph.toImage();
        const QColor transparent = image.pixelColor(0, image.height() - 1);
        m_glyph.setMask(glyph.createMaskFromColor(transparent, Qt::MaskInColor));
    }
    // A strip of square pictures tells its own count.
    if (glyph.height() > 0 && glyph.width() % glyph.height() == 0) {
        // For example, a 48x16 picture gives 3. A count above MaxGlyphs makes the whole picture
        // one glyph. A width that is not a whole number of heights keeps the previous count.
        const int count = glyph.width() / glyph.height();
        m_numGlyphs = count <= MaxGlyphs ? count : 1;
    }
    update();
}

void TBitBtnEx::setGlyphLayout(TButtonLayout layout)
{
    m_layout = layout;
    update();
}

void TBitBtnEx::setMargin(int margin)
{
    m_margin = margin;
    update();
}

void TBitBtnEx::setSpacing(int spacing)
{
    m_spacing = spacing;
    update();
}

void TBitBtnEx::setDefault(bool isDefault)
{
    m_default = isDefault;
    // The shortcuts are made once, on the first call that sets default. Later calls only enable or
    // disable them, so clearing the default leaves them in place but inactive.
    if (isDefault && !m_return) {
        // Window-wide shortcuts: Enter in any control of the window that does not take it
        // itself clicks the button.
        for (QShortcut **shortcut : {&m_return, &m_enter}) {
            const Qt::Key key = shortcut == &m_return ? Qt::Key_Return : Qt::Key_Enter;
            *shortcut = new QShortcut(QKeySequence(key), this);
            (*shortcut)->setContext(Qt::WindowShortcut);
            connect(*shortcut, &QShortcut::activated, this, [this] {
                // A hidden or disabled button ignores its shortcut.
                if (isEnabled() && isVisible())
                    click();
            });
        }
    }
    if (m_return) {
        m_return->setEnabled(isDefault);
        m_enter->setEnabled(isDefault);
    }
    update();
}

void TBitBtnEx::setButtonStyle(TButtonStyle style)
{
    m_buttonStyle = style;
    update();
}

TBitBtnEx::TBitBtnKind TBitBtnEx::kind() const
{
    if (m_kind == bkCustom)
        return bkCustom;
    // A standard kind is reported only while nothing differs from what setKind set: no user glyph,
    // the same default and cancel roles, and the same modal result. Anything else reads as
    // bkCustom. The caption is not compared.
    const bool own = m_glyph.isNull() && m_default == kindIsDefault(m_kind) &&
                     m_cancel == kindIsCancel(m_kind) &&
                     m_modalResult == traitsOf(m_kind).modalResult;
    return own ? m_kind : bkCustom;
}

void TBitBtnEx::setKind(TBitBtnKind kind)
{
    m_kind = kind;
    // Custom drops the kind's picture but leaves the caption, roles and result as they are.
    if (kind == bkCustom) {
        m_kindGlyph = QPixmap();
        update();
        return;
    }
    const KindTraits traits = traitsOf(kind);
    setText(QString::fromUtf16(traits.caption));
    // Setting the roles and result after setKind makes kind() report bkCustom if they differ from
    // the kind's own.
    setDefault(kindIsDefault(kind));
    setCancel(kindIsCancel(kind));
    setModalResult(traits.modalResult);
    m_kindGlyph = style()->standardIcon(traits.picture, nullptr, this).pixmap(KindGlyphSize);
    update();
}

void TBitBtnEx::setNumGlyphs(int count)
{
    // For example, 0 becomes 1, and a count above MaxGlyphs becomes MaxGlyphs.
    m_numGlyphs = std::clamp(count, 1, MaxGlyphs);
    update();
}

void TBitBtnEx::setWordWrap(bool wrap)
{
    m_wordWrap = wrap;
    update();
}

void TBitBtnEx::setModalResult(int result)
{
    // Only stored; answerDialog reads it when the button is clicked.
    m_modalResult = result;
}

void TBitBtnEx::setCancel(bool cancel)
{
    m_cancel = cancel;
    if (cancel && !m_escape) {
        // A window-wide shortcut: Escape in any control of the window clicks the button.
        m_escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        m_escape->setContext(Qt::WindowShortcut);
        connect(m_escape, &QShortcut::activated, this, [this] {
            if (isEnabled() && isVisible())
                click();
        });
    }
    // Clearing cancel disables the Escape shortcut but keeps the object for later.
    if (m_escape)
        m_escape->setEnabled(cancel);
}

void TBitBtnEx::answerDialog()
{
    // Goes through kind(), so a Close button whose result or roles were changed reads as custom
    // and no longer closes its window.
    if (kind() == bkClose) {
        window()->close();
        return;
    }
    if (m_modalResult == mrNone)
        return;
    // A window that is not a QDialog ignores the modal result.
    if (auto *dialog = qobject_cast<QDialog *>(window()))
        dialog->done(m_modalResult);
}

QColor TBitBtnEx::fontColor() const
{
    return palette().color(QPalette::ButtonText);
}

void TBitBtnEx::setFontColor(const QColor &color)
{
    setPaletteColor(*this, QPalette::ButtonText, color);
}

QSize TBitBtnEx::sizeHint() const
{
    // The hint uses the one-line caption even with word wrap on, and the glyph for the current
    // state. For example, a 16x16 glyph on the left, spacing 4 and a 40x14 caption give 60x16; the
    // 12x10 added for the frame makes 72x26.
    const QSize caption = fontMetrics().size(Qt::TextSingleLine | Qt::TextShowMnemonic, text());
    bool faded = false;
    const QSize glyph = stateGlyph(&faded).deviceIndependentSize().toSize();
    const bool side = m_layout == blGlyphLeft || m_layout == blGlyphRight;
    const int gap = glyph.isEmpty() || text().isEmpty() ? 0 : m_spacing;
    QSize content = side ? QSize(glyph.width() + gap + caption.width(),
                                 std::max(glyph.height(), caption.height()))
                         : QSize(std::max(glyph.width(), caption.width()),
                                 glyph.height() + gap + caption.height());
    return content + QSize(12, 10);
}

QPixmap TBitBtnEx::stateGlyph(bool *faded) const
{
    *faded = false;
    // Without a user glyph, the kind's picture is used, and it is faded when the button is
    // disabled.
    if (m_glyph.isNull()) {
        *faded = !isEnabled();
        return m_kindGlyph;
    }
    // Slots index the strip: up is 0, disabled is 1 and pressed is 2.
    enum Slot { Up, Disabled, Down };
    Slot slot = Up;
    if (!isEnabled())
        slot = Disabled;
    else if (isDown())
        slot = Down;
    // A strip too short for the slot falls back to the up picture, faded only in the disabled
    // case. For example, with two pictures a pressed button shows picture 0 unfaded.
    if (slot >= m_numGlyphs) {
        *faded = slot == Disabled;
        slot = Up;
    }
    if (m_numGlyphs == 1)
        return m_glyph;
    // For example, a 48x16 strip of 3 gives each picture a width of 16, and the disabled picture
    // is taken from x 16 to 31. The pixel ratio is copied so the piece is drawn at the strip's
    // scale.
    const int width = m_glyph.width() / m_numGlyphs;
    QPixmap picture = m_glyph.copy(int(slot) * width, 0, width, m_glyph.height());
    picture.setDevicePixelRatio(m_glyph.devicePixelRatio());
    return picture;
}

// The caption's size: one line, or with word wrap the lines it needs in the width the glyph
// leaves free.
QSize TBitBtnEx::captionSize(const QRect &face, const QSize &glyphSize) const
{
    const QString caption = text();
    if (caption.isEmpty())
        return {};
    if (!m_wordWrap)
        return fontMetrics().size(Qt::TextSingleLine | Qt::TextShowMnemonic, caption);
    const bool side = m_layout == blGlyphLeft || m_layout == blGlyphRight;
    const int beside = side && !glyphSize.isEmpty() ? glyphSize.width() + m_spacing : 0;
    // The 4 pixels leave room for the frame, and the width is at least 1. The height of four faces
    // only bounds the measurement.
    const int width = std::max(1, face.width() - 4 - beside);
    return fontMetrics()
        .boundingRect(QRect(0, 0, width, face.height() * 4),
                      Qt::AlignHCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, caption)
        .size();
}

// Frame and face; returns the rectangle left for glyph and caption.
QRect TBitBtnEx::paintFace(QPainter &painter) const
{
    QRect r = rect();
    // A focused or default button gets an extra outer ring in the shadow colour, and everything
    // else is drawn one pixel inside it.
    if (hasFocus() || m_default) {
        painter.setPen(palette().color(QPalette::Shadow));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    if (isDown()) {
        // Outlined in the button shadow colour, filled with the face colour.
        painter.setPen(palette().color(QPalette::Dark));
        painter.setBrush(m_color);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        // A pressed button has no raised frame; its glyph and caption go inside the one-pixel
        // outline.
        return r.adjusted(1, 1, -1, -1);
    }
    r = m_buttonStyle == bsWin31 ? paintWin31Frame(painter, r) : paintSystemFrame(painter, r);
    painter.fillRect(r, m_color);
    return r;
}

// The system's raised push-button frame, the same when disabled: highlight over dark shadow
// outside, light over shadow inside.
QRect TBitBtnEx::paintSystemFrame(QPainter &painter, QRect r) const
{
    const QPalette &p = palette();
    const std::pair<QColor, QColor> rings[] = {
        {p.color(QPalette::Light), p.color(QPalette::Shadow)},
        {p.color(QPalette::Midlight), p.color(QPalette::Dark)},
    };
    for (const auto &[light, dark] : rings) {
        // Each ring draws its top and left edges one pixel short, so its dark bottom and right
        // edges own the corners. Rings go from the outside in, shrinking by one pixel each.
        painter.setPen(light);
        painter.drawLine(r.topLeft(), r.topRight() - QPoint(1, 0));
        painter.drawLine(r.topLeft(), r.bottomLeft() - QPoint(0, 1));
        painter.setPen(dark);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
        r.adjust(1, 1, -1, -1);
    }
    return r;
}

// The old look: an outline in the window frame colour with its corner pixels left out, around
// a two-pixel bevel of highlight over shadow.
QRect TBitBtnEx::paintWin31Frame(QPainter &painter, QRect r) const
{
    const QPalette &p = palette();
    painter.setPen(p.color(QPalette::Shadow));
    // Each edge starts and stops one pixel from the corner, which leaves the four corner pixels
    // undrawn.
    painter.drawLine(r.left() + 1, r.top(), r.right() - 1, r.top());
    painter.drawLine(r.left() + 1, r.bottom(), r.right() - 1, r.bottom());
    painter.drawLine(r.left(), r.top() + 1, r.left(), r.bottom() - 1);
    painter.drawLine(r.right(), r.top() + 1, r.right(), r.bottom() - 1);
    r.adjust(1, 1, -1, -1);
    // Two rings of light over dark give the bevel its two-pixel width.
    for (int ring = 0; ring < 2; ++ring) {
        painter.setPen(p.color(QPalette::Light));
        painter.drawLine(r.topLeft(), r.topRight() - QPoint(1, 0));
        painter.drawLine(r.topLeft(), r.bottomLeft() - QPoint(0, 1));
        painter.setPen(p.color(QPalette::Dark));
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
        r.adjust(1, 1, -1, -1);
    }
    return r;
}

// Glyph and caption, together centred (or the glyph at Margin from its edge), shifted by one
// pixel while pressed. A disabled button shows its glyph faded on the face colour.
void TBitBtnEx::paintContent(QPainter &painter, const QRect &face) const
{
    const QString caption = text();
    bool faded = false;
    const QPixmap glyph = stateGlyph(&faded);
    const QSize glyphSize = glyph.isNull() ? QSize() : glyph.deviceIndependentSize().toSize();
    const QSize textSize = captionSize(face, glyphSize);
    const int gap = glyphSize.isEmpty() || textSize.isEmpty() ? 0 : m_spacing;
    const bool side = m_layout == blGlyphLeft || m_layout == blGlyphRight;
    const QSize block = side ? QSize(glyphSize.width() + gap + textSize.width(),
                                     std::max(glyphSize.height(), textSize.height()))
                             : QSize(std::max(glyphSize.width(), textSize.width()),
                                     glyphSize.height() + gap + textSize.height());
    QRect area(QPoint(0, 0), block);
    area.moveCenter(face.center());
    // The block is centred on the face. Only with the glyph on the left and a margin of 0 or more
    // is its left edge pinned at margin pixels from the face's edge; a negative margin keeps it
    // centred.
    if (m_margin >= 0 && m_layout == blGlyphLeft)
        area.moveLeft(face.left() + m_margin);
    if (isDown())
        area.translate(1, 1);

    QRect glyphRect(QPoint(0, 0), glyphSize);
    QRect textRect(QPoint(0, 0), textSize);
    switch (m_layout) {
    case blGlyphLeft:
        glyphRect.moveTopLeft({area.left(), area.center().y() - glyphSize.height() / 2});
        textRect.moveTopLeft(
            {area.left() + glyphSize.width() + gap, area.center().y() - textSize.height() / 2});
        break;
    case blGlyphRight:
        textRect.moveTopLeft({area.left(), area.center().y() - textSize.height() / 2});
        glyphRect.moveTopLeft(
            {area.left() + textSize.width() + gap, area.center().y() - glyphSize.height() / 2});
        break;
    case blGlyphTop:
        glyphRect.moveTopLeft({area.center().x() - glyphSize.width() / 2, area.top()});
        textRect.moveTopLeft(
            {area.center().x() - textSize.width() / 2, area.top() + glyphSize.height() + gap});
        break;
    case blGlyphBottom:
        textRect.moveTopLeft({area.center().x() - textSize.width() / 2, area.top()});
        glyphRect.moveTopLeft(
            {area.center().x() - glyphSize.width() / 2, area.top() + textSize.height() + gap});
        break;
    }
    painter.save();
    // The clip keeps a long caption or a large glyph from drawing over the frame.
    painter.setClipRect(face);
    if (!glyph.isNull())
        paintGlyph(painter, glyphRect, glyph, faded);
    if (!caption.isEmpty()) {
        painter.setFont(font());
        painter.setPen(isEnabled() ? fontColor()
                                   : palette().color(QPalette::Disabled, QPalette::ButtonText));
        const int lines = m_wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine;
        painter.drawText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic | lines, caption);
    }
    painter.restore();
}

void TBitBtnEx::paintGlyph(QPainter &painter, const QRect &place, const QPixmap &glyph,
                           bool embossed) const
{
    // Disabled user glyphs with no picture of their own are drawn etched: a light copy one pixel
    // down-right under a dark copy of the same shape.
    if (!embossed) {
        painter.drawPixmap(place, glyph);
        return;
    }
    painter.drawImage(place.translated(1, 1), shapeIn(glyph, palette().color(QPalette::Light)));
    painter.drawImage(place, shapeIn(glyph, palette().color(QPalette::Dark)));
}

// The focus rectangle four pixels inside the button: every other pixel of it inverts the face
// colour beneath, as the platform's focus rectangle does with the face colour as its brush.
void TBitBtnEx::paintFocus(QPainter &painter) const
{
    if (!hasFocus())
        return;
    // The pen is the inverse of the face colour; for example, a face of (192,192,192) gives
    // (63,63,63). The dash pattern 1,1 draws every other pixel.
    const QColor ink(255 - m_color.red(), 255 - m_color.green(), 255 - m_color.blue());
    QPen dots(ink, 0, Qt::CustomDashLine);
    dots.setDashPattern({1, 1});
    painter.setPen(dots);
    painter.setBrush(Qt::NoBrush);
    // The right and bottom insets are one larger because drawRect's outline reaches one pixel
    // beyond the rectangle's width and height.
    painter.drawRect(rect().adjusted(4, 4, -5, -5));
}

void TBitBtnEx::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Face first, then content, then the focus rectangle, so the dotted line lies over the caption
    // and the glyph.
    const QRect face = paintFace(painter);
    paintContent(painter, face);
    paintFocus(painter);
}

bool TBitBtnEx::event(QEvent *event)
{
    // A focused button takes Enter itself, before the default button's shortcut.
    if (event->type() == QEvent::ShortcutOverride && isEnterKey(*static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    return QAbstractButton::event(event);
}

void TBitBtnEx::keyPressEvent(QKeyEvent *event)
{
    // Enter clicks the focused button; other keys, Space among them, are left to QAbstractButton.
    if (isEnterKey(*event)) {
        click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

} // namespace velmora
