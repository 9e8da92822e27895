// The villain's mugs and knives, and the bounces of the henchmen's loose
#include "game/bosses/Mugs.h"

void ThrowMug(SInt8) {}
void MoveMugs() {}
void BounceMug(UInt8) {}
void BounceKnife(UInt8) {}
void StickKnife() {}
void AnimateKnife() {}

std::vector<BounceCleaverCall> bounceCleaverCALLS;

void BounceCleaver(Weapon* weapon, const Rect* rect, UInt8 sound)
{
    if (bounceCleaverCALLS.size() < 64) bounceCleaverCALLS.push_back({weapon, rect ? *rect : Rect{}, sound});
}

void DropKnife(Weapon*) {}
