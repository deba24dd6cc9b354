/*
 * The table of numbered map markers, one entry per marker, each placed in twips on the map picture
 * at its natural size.
 */
#include "ui/map/mapmarkers.h"

namespace vantorel {

// The entry count must equal kMapMarkerCount: with fewer, the rest would be zero-initialized with
// null names, and more would not compile. Every place lies inside the 31611 x 41612 picture;
// Bristol's 19680, 32160 is about 62% across and 77% down.
const std::array<MapMarker, kMapMarkerCount> kMapMarkers{{
    {18525, 14160, 12, "Edinburgh"},
    {16095, 14280, 12, "Glasgow"},
    {17415, 13200, 12, "Clackmannanshire"},
    {16080, 15960, 14.25, "East Ayrshire"},
    {16335, 13920, 12, "East Dunbartonshire"},
    {19695, 14040, 12, "East Lothian"},
    {15975, 14760, 12, "East Renfrewshire"},
    {17295, 13800, 12, "Falkirk"},
    {15015, 14040, 12, "Inverclyde"},
    {18870, 14520, 12, "Midlothian"},
    {15000, 15000, 12, "North Ayrshire"},
    {16920, 14520, 12, "North Lanarkshire"},
    {15480, 14520, 12, "Renfrewshire"},
    {14760, 16920, 14.25, "South Ayrshire"},
    {17160, 15360, 14.25, "South Lanarkshire"},
    {15510, 13800, 12, "West Dunbartonshire"},
    {17670, 14280, 12, "West Lothian"},
    {16680, 25320, 14.25, "Conwy"},
    {17640, 25560, 14.25, "Denbighshire"},
    {18240, 25200, 14.25, "Flintshire"},
    {16440, 26520, 14.25, "Gwynedd"},
    {18720, 25920, 14.25, "Wrexham"},
    {19680, 32160, 14.25, "Bristol"},
    {18150, 30960, 12, "Blaenau Gwent"},
    {17070, 31800, 12, "Bridgend"},
    {18030, 31560, 12, "Caerphilly"},
    {18030, 32040, 12, "Cardiff"},
    {17670, 31080, 12, "Merthyr Tydfil"},
    {18960, 30840, 12, "Monmouthshire"},
    {16680, 31440, 12, "Neath & Port Talbot"},
    {18750, 31800, 12, "Newport"},
    {17400, 31320, 12, "Rhonda Cynon Taff"},
    {16080, 31200, 12, "Swansea"},
    {18510, 31200, 12, "Torfaen"},
    {17430, 32280, 12, "Vale of Glamorgan"},
}};

}  // namespace vantorel
