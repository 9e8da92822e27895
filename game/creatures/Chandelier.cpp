// The chandelier and the villain's throne (CHAND): swinging, shaken loose,
#include "game/creatures/Chandelier.h"

#include "game/creatures/Traps.h"

void MoveChandelier() {}
void ChandelierFall() {}
void ChandelierCrash(Rect) {}

void ChandelierShake()
{
    RecordEffect("ChandelierShake", -1, 0, 0, 0, 0);
}
