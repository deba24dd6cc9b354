#pragma once

#include <QDialog>
#include <QPointF>
#include <QPointer>
#include <array>

#include "ui/map/mapgeometry.h"
#include "ui/map/mapmarkers.h"

class QLabel;
class QMouseEvent;
class QPushButton;
class QScrollBar;
class QWheelEvent;

namespace vantorel {

class Announcer;
class MapCanvas;

// The flash density map window `frmMap`: a large map panned with two scroll bars in
// a viewport, with numbered markers that show the names of small council areas under
// the pointer. Created once and hidden by Ok, so its scroll position survives.
// The wheel and a drag over the map, and the navigation keys, pan it too, always by
// moving the bars, so that the bars stay the one record of where the map is.
class FrmMap : public QDialog {
    Q_OBJECT
public:
    // mainWindow is the window whose pointer, enabled state and place in front Ok
    // restores; it may be null.
    explicit FrmMap(QWidget* mainWindow, QWidget* parent = nullptr);

    // Shows the window maximized and modal; returns when Ok or the close button hides it.
    void showModal();

    // Back to the map's top-left corner: VScroll1 to 0, then HScroll1 to 0. Works
    // while the window is hidden.
    void resetScroll();

    const CanvasScroll& scrollState() const { return m_scroll; }
    // Where the view's centre is on the map, as a screen reader is told after it moves:
    // "Map view: north-west, 20% across, 15% down".
    QString whereTheViewIs() const;

    // The window's controls, by the program's own established names:
    QWidget* Picture1 = nullptr;        // the viewport: the sunken box the map is seen through
    MapCanvas* Picture2 = nullptr;      // the canvas: the whole map, moved about inside Picture1
    QScrollBar* VScroll1 = nullptr;     // the vertical bar: how far down the map the view is
    QScrollBar* HScroll1 = nullptr;     // the horizontal bar: how far across
    QPushButton* cmdMapOk = nullptr;    // Ok: hides the window, keeping where the map was
    QLabel* lblMapTitle = nullptr;      // the window's own title line, beside Ok at the foot
    // The numbered markers on the map, children of Picture2, for the council areas too
    // small to name on the picture; pointing at one names its area.
    std::array<QLabel*, kMapMarkerCount> lblMap{};

    // Handlers, public so that tests can run them the way the events do.
    void cmdMapOk_Click();
    void Form_Resize();
    void Scroll_Change();
    void lblMap_MouseMove(int index);
    void Picture2_MouseMove();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createViewport();
    void createScrollBars();
    void createMarkers();
    void createButtonAndTitle();
    void createKeys();
    void placeOnScreen();
    // Shown in the normal state, neither maximized nor minimized.
    static bool wantsMaximizedAgain(Qt::WindowStates state);

    // The scroll variables for the bars' present values and the present sizes.
    CanvasScroll scrollForBars() const;
    void wheelOverPicture(QWheelEvent* event);
    void scrollBy(QScrollBar* bar, double units, double& remainder);
    // Drag handling for the canvas and its markers; true where the event was used.
    bool dragEvent(QMouseEvent* event);
    void endDrag();
    // After a drag the map has moved under the pointer: what is under it now is
    // pointed at, as a pointer movement would.
    void pointAt(QPointF globalPosition);
    void tellWhereTheViewIs();

    QPointer<QWidget> m_mainWindow;
    QWidget* m_viewportInside = nullptr;  // Picture1's client area, which clips the canvas
    CanvasScroll m_scroll;

    // A press of the left button on the map, and whether it has become a drag.
    struct Drag {
        bool pressed = false;
        bool panning = false;
        QPointF from;  // global position of the press
        int hValue = 0;
        int vValue = 0;
    };
    Drag m_drag;
    // The fractions of a bar unit that smooth wheels and touchpads have turned but
    // that have not moved a bar yet.
    double m_wheelRemainderH = 0;
    double m_wheelRemainderV = 0;
    QPointer<Announcer> m_announcer;  // what a screen reader hears as the view moves
    bool m_viewTellingPending = false;
};

}  // namespace vantorel
