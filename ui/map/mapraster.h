#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QThreadPool>
#include <QtGlobal>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

class QSvgRenderer;

namespace vantorel {

// The map as the canvas keeps it: drawn once, at the screen's pixel ratio, and held
// row by row in runs. A row is a sequence of 32-bit words: a word with its low bit set
// is a run of (word >> 1) pixels of the colour in the next word; with it clear,
// (word >> 1) pixels follow, one word each. The map is mostly sea and land in flat
// colours, so it shrinks about tenfold, and a row decodes at about the speed of
// filling memory.
//
// The build draws the picture for pixel ratios 1 and 2 into such rasters (see
// maprasterize); at any other ratio, or where the build's size does not match the
// screen's, the picture is drawn here, in bands: the bands in view first, by the
// thread that paints, the rest in the background, by a pool thread.
class MapRaster {
public:
    enum class Source {
        PrebuiltWhereAvailable,  // the build's raster when its size matches
        DrawnOnly,               // always draw the picture (tests, other ratios)
    };

    // The picture at its natural size in logical pixels, drawn at ratio. With
    // holdBackground the background drawing does not start until resumeBackground(),
    // so that tests can open the map while bands are still undrawn.
    MapRaster(const QString& picturePath, QSize naturalSize, qreal ratio,
              Source source = Source::PrebuiltWhereAvailable, bool holdBackground = false);
    ~MapRaster();
    MapRaster(const MapRaster&) = delete;
    MapRaster& operator=(const MapRaster&) = delete;

    QSize size() const { return m_size; }  // device pixels
    qreal ratio() const { return m_ratio; }
    bool isPrebuilt() const { return m_bandRows == 0; }

    // Makes rows first..last (inclusive, clamped) ready to decode: draws the undrawn
    // ones in the calling thread and waits for those the background is drawing.
    void prepareRows(int first, int last);

    // Writes count pixels of row y, from column x, to out as 0xffRRGGBB. The row must
    // be prepared; x and count must lie within the row.
    void decode(int y, int x, int count, quint32* out) const;

    void resumeBackground();
    bool isComplete() const;
    void waitUntilComplete();

    // The whole picture decoded into one image (for checks; the canvas never needs it).
    QImage toImage();

    // The colour wherever the map paints nothing: the sea.
    static QColor backColour() { return QColor(192, 255, 255); }

    // Draws rows firstRow.. of the picture into band (RGB32, the picture's width in
    // device pixels), exactly as the canvas always has: the back colour, then the
    // picture anti-aliased at its natural size scaled by ratio. An invalid renderer
    // leaves the back colour.
    static void drawBand(QSvgRenderer& renderer, QSize naturalSize, qreal ratio, int firstRow, QImage& band);

    // The file the build writes: a header (magic, width, height, 0), height + 1 row
    // offsets in words from the start of the row data, then the rows. Native byte order.
    static QByteArray encodeImage(const QImage& image);
    static constexpr quint32 kMagic = 0x31524d56;  // "VMR1"

    // Sets count pixels from out to colour, at about the speed of filling memory.
    static void fillPixels(quint32* out, qsizetype count, quint32 colour);

    // Appends one row of 0xffRRGGBB pixels in runs.
    static void encodeRow(const quint32* pixels, int width, std::vector<quint32>& out);

private:
    struct Band;
    struct Row {
        const uchar* begin = nullptr;
        const uchar* end = nullptr;
    };

    bool takePrebuilt(QSize wanted);
    Row row(int y) const;
    void drawBandInto(Band& band, int index, QSvgRenderer& renderer);
    bool claim(Band& band);
    void backgroundWork();

    QString m_picturePath;
    QSize m_naturalSize;
    qreal m_ratio = 1;
    QSize m_size;

    // Prebuilt: the resource's bytes, in place.
    const uchar* m_rowOffsets = nullptr;
    const uchar* m_rowData = nullptr;
    const uchar* m_dataEnd = nullptr;

    // Drawn here: bands of m_bandRows rows.
    int m_bandRows = 0;
    std::unique_ptr<Band[]> m_bands;
    int m_bandCount = 0;
    std::unique_ptr<QSvgRenderer> m_renderer;  // the painting thread's, made on first need
    QThreadPool m_background;  // one thread, which draws the bands nobody has asked for yet
    bool m_backgroundStarted = false;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_mutex;
    std::condition_variable m_bandReady;
};

}  // namespace vantorel
