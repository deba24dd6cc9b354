#pragma once

#include <array>

namespace vantorel {

// A numbered marker on a small council area of the map. The place is in twips from
// the map picture's top-left corner at its natural size.
struct MapMarker {
    int left;
    int top;
    double points;     // Arial, 12 or 14.25
    const char* name;  // shown while the pointer is over the marker
};

inline constexpr int kMapMarkerCount = 35;

extern const std::array<MapMarker, kMapMarkerCount> kMapMarkers;

// The map picture's natural size in twips (21.952 x 28.897 inches).
inline constexpr int kMapPictureWidth = 31611;
inline constexpr int kMapPictureHeight = 41612;

}  // namespace vantorel
