#include "ui/map/mapraster.h"

#include <QDir>
#include <QPainter>
#include <QResource>
#include <QSvgRenderer>
#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vantorel {

namespace {

// Where the build puts its rasters, one per pixel ratio, each naming its own size.
const char* const kPrebuiltFolder = ":/maprasters";

// Rows drawn at once away from the build's rasters. Each drawing of the picture
// walks all of it, whatever part is kept, so a band must be tall enough for that
// walk to be worth it, and short enough that the part in view is ready soon.
constexpr int kBandRows = 512;

// A run costs two words; shorter repeats stay among the plain pixels.
constexpr int kShortestRun = 3;

constexpr int kHeaderWords = 4;

// The rasters are read in place from the program's resources, where a word need
// not be aligned.
quint32 loadWord(const uchar* at)
{
    quint32 word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

}  // namespace

void MapRaster::fillPixels(quint32* out, qsizetype count, quint32 colour)
{
#if defined(__SSE2__)
    // Four pixels a store: a plain loop writes one, and most of the map is long runs
    // of one colour, so this is most of the time a repaint takes.
    if (count >= 8) {
        while (reinterpret_cast<quintptr>(out) & 15) {
            *out++ = colour;
            --count;
        }
        const __m128i four = _mm_set1_epi32(int(colour));
        for (; count >= 8; count -= 8, out += 8) {
            _mm_store_si128(reinterpret_cast<__m128i*>(out), four);
            _mm_store_si128(reinterpret_cast<__m128i*>(out + 4), four);
        }
    }
#endif
    std::fill_n(out, count, colour);
}

struct MapRaster::Band {
    enum State { Undrawn, Drawing, Ready };
    std::atomic<int> state{Undrawn};
    std::vector<quint32> rowOffsets;  // words from the start of words, one per row and one past
    std::vector<quint32> words;
};

MapRaster::MapRaster(const QString& picturePath, QSize naturalSize, qreal ratio, Source source,
                     bool holdBackground)
    : m_picturePath(picturePath)
    , m_naturalSize(naturalSize)
    , m_ratio(ratio)
    , m_size(qRound(naturalSize.width() * ratio), qRound(naturalSize.height() * ratio))
{
    if (m_size.isEmpty())
        m_size = QSize(1, 1);
    if (source == Source::PrebuiltWhereAvailable && takePrebuilt(m_size))
        return;
    m_bandRows = kBandRows;
    m_bandCount = (m_size.height() + kBandRows - 1) / kBandRows;
    m_bands = std::make_unique<Band[]>(static_cast<std::size_t>(m_bandCount));
    if (!holdBackground)
        resumeBackground();
}

MapRaster::~MapRaster()
{
    // The band in hand is finished; the rest are not started.
    m_stopping = true;
    m_background.waitForDone();
}

bool MapRaster::takePrebuilt(QSize wanted)
{
    const QDir folder(QString::fromLatin1(kPrebuiltFolder));
    for (const QString& name : folder.entryList(QDir::Files)) {
        const QResource resource(folder.filePath(name));
        // Compressed data would have to be unpacked into memory first; the build
        // stores these uncompressed, so the program's own pages serve as the raster.
        if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
            continue;
        const uchar* data = resource.data();
        const qint64 size = resource.size();
        const qint64 offsetBytes = 4 * (qint64(wanted.height()) + 1);
        if (!data || size < 4 * kHeaderWords + offsetBytes || loadWord(data) != kMagic
            || int(loadWord(data + 4)) != wanted.width() || int(loadWord(data + 8)) != wanted.height())
            continue;
        const uchar* offsets = data + 4 * kHeaderWords;
        const uchar* rows = offsets + offsetBytes;
        if (4 * qint64(loadWord(rows - 4)) != size - (rows - data))
            continue;
        m_rowOffsets = offsets;
        m_rowData = rows;
        m_dataEnd = data + size;
        return true;
    }
    return false;
}

void MapRaster::resumeBackground()
{
    if (isPrebuilt() || m_backgroundStarted)
        return;
    m_backgroundStarted = true;
    m_background.setMaxThreadCount(1);
    m_background.start([this] { backgroundWork(); });
}

void MapRaster::backgroundWork()
{
    QSvgRenderer renderer(m_picturePath);
    // From the top, where the window opens; the painting thread draws what it needs
    // from the far end of the view, so the two meet in the middle.
    for (int i = 0; i < m_bandCount && !m_stopping; ++i) {
        Band& band = m_bands[static_cast<std::size_t>(i)];
        if (claim(band))
            drawBandInto(band, i, renderer);
    }
}

bool MapRaster::claim(Band& band)
{
    int expected = Band::Undrawn;
    return band.state.compare_exchange_strong(expected, Band::Drawing, std::memory_order_acq_rel);
}

void MapRaster::drawBand(QSvgRenderer& renderer, QSize naturalSize, qreal ratio, int firstRow, QImage& band)
{
    band.fill(backColour());
    if (!renderer.isValid())
        return;
    band.setDevicePixelRatio(ratio);
    QPainter painter(&band);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(0, -firstRow / ratio);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(naturalSize)));
}

void MapRaster::drawBandInto(Band& band, int index, QSvgRenderer& renderer)
{
    const int first = index * m_bandRows;
    const int rows = std::min(m_bandRows, m_size.height() - first);
    QImage image(m_size.width(), rows, QImage::Format_RGB32);
    drawBand(renderer, m_naturalSize, m_ratio, first, image);

    std::vector<quint32> offsets;
    std::vector<quint32> words;
    offsets.reserve(static_cast<std::size_t>(rows) + 1);
    for (int y = 0; y < rows; ++y) {
        offsets.push_back(static_cast<quint32>(words.size()));
        encodeRow(reinterpret_cast<const quint32*>(image.constScanLine(y)), image.width(), words);
    }
    offsets.push_back(static_cast<quint32>(words.size()));
    {
        const std::lock_guard lock(m_mutex);
        band.rowOffsets = std::move(offsets);
        band.words = std::move(words);
        band.state.store(Band::Ready, std::memory_order_release);
    }
    m_bandReady.notify_all();
}

void MapRaster::prepareRows(int first, int last)
{
    if (isPrebuilt())
        return;
    first = std::max(first, 0);
    last = std::min(last, m_size.height() - 1);
    if (first > last)
        return;
    const int firstBand = first / m_bandRows;
    const int lastBand = last / m_bandRows;
    for (int i = lastBand; i >= firstBand; --i) {
        Band& band = m_bands[static_cast<std::size_t>(i)];
        if (claim(band)) {
            if (!m_renderer)
                m_renderer = std::make_unique<QSvgRenderer>(m_picturePath);
            drawBandInto(band, i, *m_renderer);
        }
    }
    std::unique_lock lock(m_mutex);
    m_bandReady.wait(lock, [&] {
        for (int i = firstBand; i <= lastBand; ++i) {
            if (m_bands[static_cast<std::size_t>(i)].state.load(std::memory_order_acquire) != Band::Ready)
                return false;
        }
        return true;
    });
}

bool MapRaster::isComplete() const
{
    for (int i = 0; i < m_bandCount; ++i) {
        if (m_bands[static_cast<std::size_t>(i)].state.load(std::memory_order_acquire) != Band::Ready)
            return false;
    }
    return true;
}

void MapRaster::waitUntilComplete()
{
    prepareRows(0, m_size.height() - 1);
}

MapRaster::Row MapRaster::row(int y) const
{
    if (isPrebuilt()) {
        const uchar* offset = m_rowOffsets + 4 * qsizetype(y);
        return {m_rowData + 4 * qsizetype(loadWord(offset)), m_rowData + 4 * qsizetype(loadWord(offset + 4))};
    }
    const Band& band = m_bands[static_cast<std::size_t>(y / m_bandRows)];
    const int inBand = y % m_bandRows;
    const auto* words = reinterpret_cast<const uchar*>(band.words.data());
    return {words + 4 * qsizetype(band.rowOffsets[static_cast<std::size_t>(inBand)]),
            words + 4 * qsizetype(band.rowOffsets[static_cast<std::size_t>(inBand) + 1])};
}

void MapRaster::decode(int y, int x, int count, quint32* out) const
{
    const Row r = row(y);
    const uchar* at = r.begin;
    while (at < r.end) {
        const quint32 word = loadWord(at);
        const int length = int(word >> 1);
        if (x < length)
            break;
        x -= length;
        at += (word & 1) ? 8 : 4 + 4 * qsizetype(length);
    }
    while (count > 0 && at < r.end) {
        const quint32 word = loadWord(at);
        const int length = int(word >> 1);
        const int n = std::min(length - x, count);
        if (word & 1) {
            fillPixels(out, n, loadWord(at + 4));
            at += 8;
        } else {
            std::memcpy(out, at + 4 + 4 * qsizetype(x), 4 * std::size_t(n));
            at += 4 + 4 * qsizetype(length);
        }
        out += n;
        count -= n;
        x = 0;
    }
    if (count > 0)  // a short row: only a damaged raster has one
        fillPixels(out, count, backColour().rgb());
}

QImage MapRaster::toImage()
{
    waitUntilComplete();
    QImage image(m_size, QImage::Format_RGB32);
    for (int y = 0; y < m_size.height(); ++y)
        decode(y, 0, m_size.width(), reinterpret_cast<quint32*>(image.scanLine(y)));
    image.setDevicePixelRatio(m_ratio);
    return image;
}

void MapRaster::encodeRow(const quint32* pixels, int width, std::vector<quint32>& out)
{
    const auto repeats = [&](int x) {
        int n = 1;
        while (x + n < width && pixels[x + n] == pixels[x])
            ++n;
        return n;
    };
    int x = 0;
    while (x < width) {
        const int run = repeats(x);
        if (run >= kShortestRun) {
            out.push_back(quint32(run) << 1 | 1);
            out.push_back(pixels[x]);
            x += run;
            continue;
        }
        const int start = x;
        while (x < width) {
            const int n = repeats(x);
            if (n >= kShortestRun)
                break;
            x += n;
        }
        out.push_back(quint32(x - start) << 1);
        out.insert(out.end(), pixels + start, pixels + x);
    }
}

QByteArray MapRaster::encodeImage(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    std::vector<quint32> words{kMagic, quint32(rgb.width()), quint32(rgb.height()), 0};
    std::vector<quint32> rows;
    std::vector<quint32> offsets;
    for (int y = 0; y < rgb.height(); ++y) {
        offsets.push_back(quint32(rows.size()));
        encodeRow(reinterpret_cast<const quint32*>(rgb.constScanLine(y)), rgb.width(), rows);
    }
    offsets.push_back(quint32(rows.size()));
    words.insert(words.end(), offsets.begin(), offsets.end());
    words.insert(words.end(), rows.begin(), rows.end());
    return QByteArray(reinterpret_cast<const char*>(words.data()), qsizetype(words.size() * sizeof(quint32)));
}

}  // namespace vantorel
