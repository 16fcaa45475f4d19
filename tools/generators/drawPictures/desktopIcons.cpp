// The desktop icons of the suite: one drawing for each desktop entry (the launcher, every program
// and the control library's host), drawn as shapes in a 256-unit square and rendered at each size
// of the icon theme, so that a small icon is drawn small rather than shrunk. No text: the faces
// differ between machines, the shapes do not.
#include "Pictures.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

using Draw = void (*)(QPainter &);

// The dark and the near-white that many of the drawings share.
const QColor kInk(0x26, 0x32, 0x38);
const QColor kPaper(0xfa, 0xfa, 0xf5);

// The tile every icon stands on: a rounded square in the program's colour.
void tile(QPainter &p, const QColor &colour)
{
    // The darker square goes first and sits 8 units lower, so it shows only as a rim below the
    // face. On return the painter still has no pen and the tile's colour as its brush, so a
    // drawing must set its own brush before its first shape or that shape vanishes into the tile.
    p.setPen(Qt::NoPen);
    p.setBrush(colour.darker(125));
    p.drawRoundedRect(QRectF(12, 16, 232, 232), 40, 40);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(12, 8, 232, 232), 40, 40);
}

// The width is in units of the 256-unit square and shrinks with the icon: 10 units are 0.625 of a
// pixel at size 16. Round caps reach half the width past each end of a line.
QPen pen(const QColor &colour, qreal width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void launcher(QPainter &p)
{
    tile(p, QColor(0x45, 0x5a, 0x64));
    const QColor colours[] = {QColor(0xef, 0x53, 0x50), QColor(0x66, 0xbb, 0x6a), QColor(0x42, 0xa5, 0xf5),
                              QColor(0xff, 0xca, 0x28)};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        p.setBrush(colours[i]);
        // The remainder gives the column and the quotient the row: i = 3 lands at (132, 128). A
        // step of 88 with sides of 76 leaves gaps of 12.
        p.drawRoundedRect(QRectF(44 + (i % 2) * 88, 40 + (i / 2) * 88, 76, 76), 14, 14);
    }
}

void staffTransfer(QPainter &p)
{
    tile(p, QColor(0x5c, 0x6b, 0xc0));
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(92, 82), 30, 30);
    // Angles are in sixteenths of a degree. The chord keeps the upper half of the ellipse, giving
    // shoulders that end in a flat edge at y = 177.
    p.drawChord(QRectF(42, 122, 100, 110), 0, 180 * 16);
    // The arrow to the other department.
    p.setPen(pen(QColor(0xff, 0xd5, 0x4f), 20));
    p.drawLine(QPointF(150, 124), QPointF(212, 124));
    p.drawLine(QPointF(188, 98), QPointF(214, 124));
    p.drawLine(QPointF(188, 150), QPointF(214, 124));
}

void sketch(QPainter &p)
{
    tile(p, QColor(0x26, 0xa6, 0x9a));
    p.setBrush(kPaper);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(40, 36, 176, 176));
    // The brush must be off here, since the circle and the open curve below would otherwise be
    // filled.
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(QColor(0xe5, 0x39, 0x35), 10));
    p.drawEllipse(QPointF(100, 100), 40, 40);
    p.setPen(pen(QColor(0x1e, 0x88, 0xe5), 10));
    p.drawLine(QPointF(60, 190), QPointF(190, 60));
    QPainterPath stroke(QPointF(110, 180));
    stroke.cubicTo(QPointF(140, 140), QPointF(170, 210), QPointF(200, 160));
    p.setPen(pen(kInk, 10));
    p.drawPath(stroke);
}

void scoreEntry(QPainter &p)
{
    tile(p, QColor(0x7e, 0x57, 0xc2));
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(56, 32, 144, 184), 10, 10);
    p.setPen(pen(QColor(0x9e, 0x9e, 0x9e), 10));
    for (int row = 0; row < 5; ++row) {
        // The lines lie at y = 68, 98, 128, 158 and 188. The disk is painted after them and hides
        // part of the lower right ones.
        const qreal y = 68 + row * 30;
        p.drawLine(QPointF(80, y), QPointF(124, y));
        p.drawLine(QPointF(144, y), QPointF(176, y));
    }
    // Saved: a disk's corner.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xb3, 0x00));
    p.drawRoundedRect(QRectF(150, 160, 66, 66), 8, 8);
    p.setBrush(kPaper);
    p.drawRect(QRectF(164, 160, 38, 22));
}

void textCount(QPainter &p)
{
    tile(p, QColor(0x29, 0x79, 0xff));
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(36, 40, 184, 120), 12, 12);
    // Characters of three classes, as bars of three colours.
    const QColor classes[] = {kInk, QColor(0xe5, 0x39, 0x35), QColor(0x43, 0xa0, 0x47)};
    for (int i = 0; i < 6; ++i) {
        p.setBrush(classes[i % 3]);
        // Odd bars start 8 units lower and are 8 shorter, so all six end at y = 130 like letters
        // on a baseline.
        p.drawRoundedRect(QRectF(56 + i * 26, 70 + (i % 2) * 8, 18, 60 - (i % 2) * 8), 4, 4);
    }
    // The counts.
    for (int i = 0; i < 3; ++i) {
        p.setBrush(classes[i]);
        const qreal height = 20 + i * 14;
        // The heights are 20, 34 and 48; subtracting each from 222 stands the bars on a common
        // base.
        p.drawRoundedRect(QRectF(52 + i * 56, 222 - height, 40, height), 6, 6);
    }
}

void payQuery(QPainter &p)
{
    tile(p, QColor(0x00, 0x89, 0x7b));
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    p.drawRect(QRectF(36, 44, 160, 150));
    p.setBrush(QColor(0xb2, 0xdf, 0xdb));
    p.drawRect(QRectF(36, 44, 160, 30));
    p.setPen(pen(QColor(0x80, 0xcb, 0xc4), 4));
    // The table is five bands of 30 units, the header being the first. Its colour already marks
    // the edge at y = 74, so the row lines start at 104.
    for (int i = 1; i < 4; ++i)
        p.drawLine(QPointF(36 + i * 40, 44), QPointF(36 + i * 40, 194));
    for (int i = 1; i < 4; ++i)
        p.drawLine(QPointF(36, 74 + i * 30), QPointF(196, 74 + i * 30));
    // The magnifier of the query.
    p.setPen(pen(kInk, 16));
    // The lens is partly transparent so that the grid shows through it. The brush has to follow
    // the table, which needs its own fills.
    p.setBrush(QColor(255, 255, 255, 160));
    p.drawEllipse(QPointF(168, 160), 34, 34);
    // The handle starts about 37 units from the lens's centre, within the ring's stroke of 26 to
    // 42 units, so the two join.
    p.drawLine(QPointF(194, 186), QPointF(224, 216));
}

void loginQuiz(QPainter &p)
{
    tile(p, QColor(0xf5, 0x7c, 0x00));
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(kPaper, 22));
    // The half ellipse ends at y = 99, where the two straight legs take over. They run to 118,
    // below the body's top at 112, and the body is painted afterwards to hide their round ends.
    p.drawArc(QRectF(80, 44, 96, 110), 0, 180 * 16);
    p.drawLine(QPointF(80, 99), QPointF(80, 118));
    p.drawLine(QPointF(176, 99), QPointF(176, 118));
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(56, 112, 144, 108), 14, 14);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(128, 152), 14, 14);
    p.drawRect(QRectF(121, 156, 14, 36));
}

void meanQuiz(QPainter &p)
{
    tile(p, QColor(0x03, 0x9b, 0xe5));
    QPainterPath cloud;
    cloud.addEllipse(QPointF(92, 132), 44, 40);
    cloud.addEllipse(QPointF(136, 104), 52, 50);
    cloud.addEllipse(QPointF(180, 136), 38, 36);
    cloud.addRoundedRect(QRectF(52, 130, 164, 52), 26, 26);
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    // A path fills by the odd-even rule unless told otherwise, so overlapping parts would leave
    // holes; simplified merges them into one outline first.
    p.drawPath(cloud.simplified());
    // The average: a line through three heights.
    p.setBrush(QColor(0xff, 0x70, 0x43));
    // The bars stand on y = 170 and their mean height is (36 + 60 + 48) / 3 = 48, which puts the
    // line at 170 - 48 = 122. Changing a height means moving the line too.
    const qreal heights[] = {36, 60, 48};
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(92 + i * 28, 170 - heights[i], 18, heights[i]));
    p.setPen(pen(kInk, 8));
    p.drawLine(QPointF(84, 122), QPointF(176, 122));
}

void charFigure(QPainter &p)
{
    tile(p, QColor(0x8d, 0x6e, 0x63));
    // A slanted block of copies: rows of squares, each row one step to the right.
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 4; ++column)
            p.drawRoundedRect(QRectF(36 + row * 20 + column * 32, 44 + row * 34, 26, 26), 5, 5);
}

void countryFacts(QPainter &p)
{
    tile(p, QColor(0x78, 0x90, 0x9c));
    p.setPen(pen(kPaper, 12));
    // The pole is 12 wide around x = 64, so its right side meets the flag's left edge at 70.
    p.drawLine(QPointF(64, 44), QPointF(64, 220));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xde, 0x29, 0x10));
    p.drawRect(QRectF(70, 48, 130, 88));
    p.setBrush(QColor(0xff, 0xde, 0x00));
    QPainterPath star;
    const QPointF centre(102, 80);
    for (int i = 0; i < 10; ++i) {
        const qreal radius = i % 2 ? 8 : 20;
        const qreal angle = -M_PI / 2 + i * M_PI / 5;
        const QPointF point = centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
        // Even steps are points and odd ones inner corners, 36 degrees apart from the top point at
        // (102, 60). The first must be a move, or the outline would start from the path's origin.
        i == 0 ? star.moveTo(point) : star.lineTo(point);
    }
    star.closeSubpath();
    p.drawPath(star);
    // The two option groups.
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(112, 182), 18, 18);
    p.drawEllipse(QPointF(176, 182), 18, 18);
    p.setBrush(kInk);
    // Only the first circle gets a dot, so it reads as the chosen option.
    p.drawEllipse(QPointF(112, 182), 8, 8);
}

void objectNames(QPainter &p)
{
    tile(p, QColor(0x43, 0xa0, 0x47));
    p.setPen(Qt::NoPen);
    // A text box, a label and a button.
    p.setBrush(kPaper);
    p.drawRect(QRectF(44, 44, 168, 40));
    p.setBrush(kInk);
    p.drawRect(QRectF(56, 54, 6, 20));
    p.setBrush(QColor(0xc8, 0xe6, 0xc9));
    p.drawRect(QRectF(44, 104, 120, 32));
    p.setBrush(QColor(0xe0, 0xe0, 0xe0));
    p.drawRoundedRect(QRectF(44, 156, 168, 52), 10, 10);
    p.setBrush(QColor(0x9e, 0x9e, 0x9e));
    p.drawRoundedRect(QRectF(44, 200, 168, 8), 4, 4);
    // The pointer that clicks them.
    QPainterPath arrow(QPointF(170, 120));
    arrow.lineTo(QPointF(170, 190));
    arrow.lineTo(QPointF(186, 174));
    arrow.lineTo(QPointF(200, 202));
    arrow.lineTo(QPointF(212, 196));
    arrow.lineTo(QPointF(198, 168));
    arrow.lineTo(QPointF(220, 166));
    arrow.closeSubpath();
    // The pointer comes last to lie over the button, and its dark outline keeps the white shape
    // apart from the pale controls.
    p.setPen(pen(kInk, 6));
    p.setBrush(Qt::white);
    p.drawPath(arrow);
}

void welcome(QPainter &p)
{
    tile(p, QColor(0xec, 0x40, 0x7a));
    // The welcome text, as a speech bubble.
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(36, 40, 184, 104), 24, 24);
    QPainterPath tail(QPointF(80, 140));
    tail.lineTo(QPointF(70, 176));
    tail.lineTo(QPointF(116, 140));
    tail.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    // The tail starts at y = 140, inside the bubble that ends at 144. Uniting the two fills that
    // overlap, which a single odd-even path would leave open.
    p.drawPath(bubble.united(tail));
    p.setBrush(QColor(0xf4, 0x8f, 0xb1));
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(60, 66 + i * 22, 136 - i * 30, 12), 6, 6);
    // The two picture buttons.
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(124, 172, 40, 40), 8, 8);
    p.drawRoundedRect(QRectF(176, 172, 40, 40), 8, 8);
}

void flipPicture(QPainter &p)
{
    tile(p, QColor(0x6d, 0x4c, 0x41));
    // Two pictures, one behind the other, and the turn between them.
    p.setPen(pen(kPaper, 8));
    p.setBrush(QColor(0xa5, 0xd6, 0xa7));
    // The back picture is painted first, so the front one covers its lower left part.
    p.drawRect(QRectF(92, 44, 120, 96));
    p.setBrush(QColor(0x90, 0xca, 0xf9));
    p.drawRect(QRectF(44, 96, 120, 96));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(104, 144), 22, 22);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(QColor(0xff, 0xd5, 0x4f), 12));
    // Negative angles run clockwise: the arc starts 30 degrees below the right-hand side and
    // sweeps 200 degrees, under the circle and up to its upper left.
    p.drawArc(QRectF(150, 150, 70, 70), -30 * 16, -200 * 16);
    p.drawLine(QPointF(208, 160), QPointF(222, 176));
}

// Runs one drawing at one size and returns the PNG bytes. The scale maps the 256-unit square to
// the image, so at size 16 a unit is a sixteenth of a pixel and the shapes are rasterised at that
// size directly.
QByteArray render(Draw draw, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    // A new image's pixels are uninitialised, and the corners outside the tile are not painted
    // over.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is saved, so that all painting is
        // finished by then.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size / 256.0, size / 256.0);
        draw(painter);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Pairs each of the 13 drawings with six sizes, giving 78 entries. Nothing is rendered here: each
// entry holds a function that calls render when the picture is wanted.
std::vector<PictureDrawing> desktopIconDrawings()
{
    const std::pair<const char *, Draw> icons[] = {
        {"coursework", launcher},
        {"coursework-prjStaffTransfer", staffTransfer},
        {"coursework-prjSketch", sketch},
        {"coursework-prjScoreEntry", scoreEntry},
        {"coursework-prjTextCount", textCount},
        {"coursework-prjPayQuery", payQuery},
        {"coursework-prjLoginQuiz", loginQuiz},
        {"coursework-prjMeanQuiz", meanQuiz},
        {"coursework-prjCharFigure", charFigure},
        {"coursework-prjCountryFacts", countryFacts},
        {"coursework-prjObjectNames", objectNames},
        {"coursework-prjWelcome", welcome},
        {"coursework-FlipPicture", flipPicture},
    };
    std::vector<PictureDrawing> drawings;
    for (const auto &[entry, draw] : icons)
        for (const int size : {16, 32, 48, 64, 128, 256})
            drawings.push_back({QStringLiteral("packaging/icons/%1/%2.png").arg(size).arg(QLatin1String(entry)),
                                [draw = draw, size] { return render(draw, size); }});
    return drawings;
}
