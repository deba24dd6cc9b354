/*
 * A data-driven Qt test over the SVG resources compiled into the program. One table lists every
 * .svg directly under the resource root, and the other lists fixed names that must exist. Each
 * picture it finds must parse, report a non-empty default size, and paint at least one
 * non-transparent pixel into a 64 by 64 image.
 */
#include <QDirIterator>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

// Every picture compiled into the program must load and draw something.
class TestAssets : public QObject {
    Q_OBJECT
private slots:
    void picturesLoad_data()
    {
        QTest::addColumn<QString>("path");
        // Without a subdirectories flag the iterator does not recurse, so only SVGs directly under
        // ":/" become rows.
        QDirIterator it(QStringLiteral(":/"), {QStringLiteral("*.svg")}, QDir::Files);
        while (it.hasNext()) {
            const QString path = it.next();
            QTest::newRow(qPrintable(path)) << path;
        }
    }

    void picturesLoad()
    {
        QFETCH(QString, path);
        QSvgRenderer renderer(path);
        QVERIFY2(renderer.isValid(), qPrintable(path));
        QVERIFY(!renderer.defaultSize().isEmpty());

        QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
        // The image starts fully transparent, so any alpha above zero afterwards came from the
        // render.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        bool painted = false;
        // Both loops stop at the first painted pixel.
        for (int y = 0; y < image.height() && !painted; ++y) {
            for (int x = 0; x < image.width() && !painted; ++x)
                painted = qAlpha(image.pixel(x, y)) != 0;
        }
        QVERIFY2(painted, qPrintable(path + QStringLiteral(" draws nothing")));
    }

    void expectedPicturesArePresent_data()
    {
        QTest::addColumn<QString>("path");
        for (const char* name : {"shape-flat.svg", "shape-gabled.svg", "shape-hipped.svg", "shape-cylinder.svg",
                                 "shape-complex.svg", "logo-landscape.svg", "logo-portrait.svg", "icon.svg",
                                 "about-lightning.svg"})
            QTest::newRow(name) << QStringLiteral(":/") + QLatin1String(name);
    }

    void expectedPicturesArePresent()
    {
        QFETCH(QString, path);
        QVERIFY2(QFile::exists(path), qPrintable(path));
    }
};

QTEST_MAIN(TestAssets)
#include "tst_assets.moc"
