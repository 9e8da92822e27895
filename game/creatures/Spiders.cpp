// The spiders.
// Still to come: these bodies do nothing yet.
#include "game/creatures/Spiders.h"

#include "game/creatures/BareSpawn.h"

void MoveSpider() {}
UInt8 NewSpider(SInt16 h, SInt16 v, SInt8 generator)
{
    return NewBarePest("NewSpider", 10, h, v, generator, 0);
}
