// The bosses a room reset places.
// Still to come: these bodies do nothing yet.
#include "game/rooms/BossPlacement.h"

mac::PixMapHandle BossPixmap(const unsigned char*, Rect*)
{
    return nullptr;
}
void PlaceDragon(Rect, UInt16) {}
void PlaceTentacle(Rect, UInt16) {}
void PlaceGargoyle() {}
void PlaceBanshee() {}
void PlaceBigBird(Rect) {}
void PlaceVulture(Rect, SInt32, UInt16) {}
