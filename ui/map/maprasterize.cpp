// Draws the map picture at one pixel ratio and writes it as the canvas keeps it,
// run-length encoded (see mapraster.h). Run by the build for the common ratios, so
// that the window opening at those ratios has nothing left to draw.
//
//   maprasterize PICTURE.svg OUTPUT RATIO

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QSvgRenderer>
#include <cstdio>

#include "report/fontsubstitutes.h"
#include "ui/common/twips.h"
#include "ui/map/mapmarkers.h"
#include "ui/map/mapraster.h"

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    bool ratioRead = false;
    const double ratio = args.size() == 4 ? args[3].toDouble(&ratioRead) : 0;
    if (!ratioRead || ratio <= 0) {
        std::fprintf(stderr, "usage: maprasterize PICTURE.svg OUTPUT RATIO\n");
        return 2;
    }
    // The fonts and the size in pixels the program itself uses.
    vantorel::installFontSubstitutes();
    const QSize naturalSize = vantorel::twipsSize(vantorel::kMapPictureWidth, vantorel::kMapPictureHeight);

    QSvgRenderer renderer(args[1]);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "maprasterize: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    QImage image(qRound(naturalSize.width() * ratio), qRound(naturalSize.height() * ratio), QImage::Format_RGB32);
    vantorel::MapRaster::drawBand(renderer, naturalSize, ratio, 0, image);

    QFile out(args[2]);
    const QByteArray encoded = vantorel::MapRaster::encodeImage(image);
    if (!out.open(QIODevice::WriteOnly) || out.write(encoded) != encoded.size() || !out.flush()) {
        std::fprintf(stderr, "maprasterize: cannot write %s\n", qPrintable(args[2]));
        return 1;
    }
    return 0;
}
