#pragma once

namespace vantorel {

class MapCanvas;

// The map as assistive tools see it. The canvas is a picture whose children are its
// markers in reading order (top to bottom, then left to right), not in the order they
// were made. A marker outside the view is reported as not showing. Each marker is a
// label for the map, so a screen reader reading the window's own texts on opening
// reads the map's title alone, where it read every marker in screen order with the
// title somewhere in the middle.
void describeMapMarkers(MapCanvas* canvas);

}  // namespace vantorel
